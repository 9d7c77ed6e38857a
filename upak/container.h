#pragma once
// The container that rides behind the stub in the same file: its texts and switches, and
// the installer package cut into blocks. The reader is what the stub runs; the writing
// helpers are what upak-pack (and the tests) build containers with.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace upak {

// Defined once, in container.cpp, so that the stub image holds the marker exactly once.
extern const char kMarker[8];
constexpr std::size_t kMarkerSize = 7;
constexpr std::size_t kScanSize = 524288;
constexpr std::uint32_t kMaxBlock = 65536;
constexpr std::uint32_t kMaxPacked = 72089;

enum BlockType : std::uint8_t { kEndBlock = 0, kStoredBlock = 1, kDeflatedBlock = 2 };

// Fields 2 to 17, as 8-bit (Windows-1252) texts. Texts whose presence flag is off stay empty.
struct ContainerTexts {
  std::string Title;
  std::string ErrorText;
  bool Welcome = false;
  bool WelcomeDialog = false;
  std::string WelcomeCancelText;
  std::string WelcomeContinueText;
  std::string WelcomeText;
  int RequiredMajor = 1;
  int RequiredMinor = 2;
  std::string InstallerQuestion;
  std::string DownloadAddress;
  std::string DiskSpaceMessage;
  bool Progress = true;
  std::string Heading;
  std::string ProgressText;
  std::string ProgressCancelText;
  std::string CancelQuestion;
};

// The values a container gets when its author says nothing else.
ContainerTexts DefaultTexts();

// Position on the 0..100 scale after each block, paced by the stored block count.
class ProgressPacer {
 public:
  explicit ProgressPacer(std::uint32_t blockCount);
  int Advance();

 private:
  std::int64_t step_;
  std::int64_t accumulator_ = 10000;
};

class ContainerReader {
 public:
  ContainerReader();
  ~ContainerReader();
  ContainerReader(const ContainerReader&) = delete;
  ContainerReader& operator=(const ContainerReader&) = delete;

  // Finds the container in the file and reads fields 2 to 17. On failure the texts read
  // so far stay available (the error text decides which error the stub can show).
  bool Open(const std::string& path);
  const ContainerTexts& Texts() const { return texts_; }
  bool HasErrorText() const { return hasErrorText_; }
  // Size of the whole file, or 0 when it is not open.
  std::uint64_t FileSize() const;

  // Reads field 18 and the blocks, writing the package to outFd. `progress` gets each new
  // position, `cancelled` is asked after each block. Closes the container file either way.
  bool Unpack(int outFd, const std::function<void(int)>& progress, const std::function<bool()>& cancelled);
  void Close();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  ContainerTexts texts_;
  bool hasErrorText_ = false;
};

// Fields 1 to 17 as bytes.
std::string SerialiseHeader(const ContainerTexts& texts);
void AppendU32(std::string& out, std::uint32_t value);
// One block of up to kMaxBlock bytes, deflated when that is smaller, stored otherwise.
std::string EncodeBlock(std::span<const unsigned char> data);
std::string StoredBlock(std::span<const unsigned char> data);
// Empty when zlib fails.
std::string DeflatedBlock(std::span<const unsigned char> data);

// Number of times the marker occurs in bytes (overlaps impossible for this marker).
std::size_t CountMarkers(std::string_view bytes);

}  // namespace upak
