#pragma once
// What the stub asks of the system: its own file, the folders, the free space, the clock,
// the Windows Installer (a Wine installation) and starting processes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace upak {

// The stub's own executable; empty when it cannot be told.
std::string SelfPath();
// The temporary folder with a trailing "/", or nothing when it is not a usable folder.
std::optional<std::string> TempFolder();
// The root of the file system holding `path` (which must exist), the stub's "drive".
std::string MountRoot(const std::string& path);
// Bytes available to this user on the file system of `folder`. UPAK_FREE_BYTES, when set,
// stands in for the real figure (tests cannot fill a disk).
std::optional<std::uint64_t> FreeBytes(const std::string& folder);
// 32-bit milliseconds of a monotonic clock.
std::uint32_t TickCount();

// $UPAK_SYSTEM_DIR, else the system32 folder of the Wine prefix; no trailing "/".
std::string SystemFolder();
// msiexec.exe and msi.dll must be there and msi.dll's product version must be readable
// and recent enough.
bool InstallerPresent(const std::string& systemFolder, int requiredMajor, int requiredMinor);
// The argument vector that hands the package to the installer: $UPAK_MSIEXEC when set,
// else msiexec.exe of the system folder through wine.
std::vector<std::string> InstallerCommand(const std::string& systemFolder, const std::string& package, bool quiet);

// Starts `argv` (searched on PATH), calls `started` once it runs, then waits for it to end.
// Nothing when it could not be started; else its exit status (non-zero for a signal).
std::optional<int> RunAndWait(const std::vector<std::string>& argv, const std::function<void()>& started);
// Opens an address in the user's browser without waiting; false when nothing could be started.
bool OpenAddress(const std::string& address);

}  // namespace upak
