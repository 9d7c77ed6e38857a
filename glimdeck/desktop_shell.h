#pragma once
// The shell's "open" on a freedesktop system:
//   - an address goes to the opener (xdg-open);
//   - a native program (ELF or "#!" script with the execute bit) is started with the
//     arguments in its working folder;
//   - a bare name is looked up on PATH and started;
//   - a folder goes to the opener;
//   - a document goes to the opener when the desktop has a program for its type
//     (xdg-mime), else it has no association;
//   - anything else was not found.
// The show mode has no counterpart and is not used.
#include <QString>
#include <QStringList>

#include "flash_run.h"

namespace glimdeck {

class DesktopShell : public Shell {
 public:
  ShellResult Open(const ShellRequest& request) override;

  // The desktop file of the default program for a MIME type, empty when there is none;
  // "?" when the desktop cannot tell (no xdg-mime), which lets the opener try.
  virtual QString DefaultProgramFor(const QString& mimeType);
  // Hands a path or an address to the desktop's opener; false when none can be started.
  virtual bool OpenWithDesktop(const QString& pathOrAddress);
  virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder);
};

// Whether the file is something to run rather than a document: media often mark every
// file executable, so the execute bit alone does not decide.
bool IsNativeProgram(const QString& path);

}  // namespace glimdeck
