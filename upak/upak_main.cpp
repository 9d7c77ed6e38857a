// upak: the self-extracting installer stub. Its own file carries a container behind the
// program; it checks the Windows Installer and the free space, unpacks the package while
// the progress dialog runs, and hands the package to the installer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

#include "container.h"
#include "logo.h"
#include "messages.h"
#include "platform.h"
#include "setup_dialog.h"
#include "setup_steps.h"

namespace upak {

extern const unsigned char kLogoResource[];
extern const std::size_t kLogoResourceSize;

namespace {

// These numbers go to the messenger with the message boxes; the exit code of the process is 0 or 1
// whatever the error.
enum ErrorCode {
  kParseError = 1,
  kInternalError = 2,
  kInstallerMissing = 4,
  kFreeSpaceUnknown = 5,
  kTooLittleSpace = 6,
  kUnpackError = 8,
  kMessageMemory = 9,
  kLogoError = 10,
};

// Owns one file descriptor, -1 standing for none. Copies are forbidden because two owners would
// close the same number twice, and the second close could hit a file opened since.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // False when the last writes could not be completed.
  bool Close() {
    if (fd_ < 0) return true;
    int fd = fd_;
    // Forgotten before the close, so the destructor does not close the number again even when
    // close reports an error.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_ = -1;
};

// What Work hands back to UnpackPhase. With both Ok and Cancelled false, the run failed and an
// error box is due.
struct WorkResult {
  bool Ok = false;         // unpacked and, unless extracting only, the installer ran
  bool Cancelled = false;
  int InstallerStatus = 0;
};

// One run of the setup, started by Run. The command and the messenger are held by reference and
// must outlive it.
class Setup {
 public:
  Setup(const CommandLine& command, Messenger& messenger) : command_(command), messenger_(messenger) {}
  bool Run();

 private:
  void Error(int code);
  bool ChooseWorkingFolder();
  bool LoadLogoImage();
  bool Welcome();
  bool CheckInstaller();
  bool CheckFreeSpace();
  bool UnpackPhase();
  WorkResult Work(SetupDialog* dialog);
  bool CreatePackageFile(UniqueFd& out);

  const CommandLine& command_;
  Messenger& messenger_;
  ContainerReader reader_;
  // Ends in "/" once chosen, since file names are appended to it directly.
  std::string workingFolder_;
  // Empty until this run has created the file, which keeps the cleanup in Run from touching any
  // other.
  std::string packagePath_;
  DialogShared shared_;
  // Set on the worker thread and read on the main thread, hence atomic.
  std::atomic<bool> deleteOnExit_{false};
  QImage logo_;
};

void Setup::Error(int code) {
  const ContainerTexts& t = reader_.Texts();
  // This case uses fixed wording, because the container's texts may not have been read.
  if (code == kInternalError)
    messenger_.Show(nullptr, "Internal Error", "ERROR", Icon::Stop, Buttons::Ok, true, Answer::Ok, code);
  else
    messenger_.Show(nullptr, t.ErrorText, t.Title, Icon::Stop, Buttons::Ok, true, Answer::Ok, code);
}

bool Setup::ChooseWorkingFolder() {
  if (command_.Mode == CommandLine::Extract) {
    // No folder at all means the root of the current file system, as the root of the
    // current drive was.
    workingFolder_ = command_.ExtractFolder.empty() ? MountRoot(".") : command_.ExtractFolder;
    // There is always a last character to look at: the given folder is not empty in that branch,
    // and MountRoot returns at least "/".
    if (workingFolder_.back() != '/') workingFolder_ += '/';
    return true;
  }
  std::optional<std::string> temp = TempFolder();
  if (!temp) return false;
  workingFolder_ = *temp;
  return true;
}

bool Setup::LoadLogoImage() {
  std::optional<Logo> logo = LoadLogo({kLogoResource, kLogoResourceSize});
  if (!logo) return false;
  return logo_.loadFromData(logo->File.data(), static_cast<int>(logo->File.size()), "BMP");
}

bool Setup::Welcome() {
  const ContainerTexts& t = reader_.Texts();
  // The container chooses between the full dialog and a plain yes/no box; either way true means go
  // on.
  if (t.WelcomeDialog) {
    shared_.Mode = kWelcomeMode;
    SetupDialog dialog(kWelcomeMode, t, logo_, messenger_, shared_);
    bool go = dialog.exec() == QDialog::Accepted;
    shared_.State = kNoDialog;
    return go;
  }
  return messenger_.Show(nullptr, t.WelcomeText, t.Title, Icon::Information, Buttons::YesNo, false, Answer::Yes, 0) ==
         Answer::Yes;
}

bool Setup::CheckInstaller() {
  const ContainerTexts& t = reader_.Texts();
  if (InstallerPresent(SystemFolder(), t.RequiredMajor, t.RequiredMinor)) return true;
  // A yes opens the download page, but the run ends with either answer.
  if (messenger_.Show(nullptr, t.InstallerQuestion, t.Title, Icon::Exclamation, Buttons::YesNo, true, Answer::No,
                      kInstallerMissing) == Answer::Yes)
    OpenAddress(t.DownloadAddress);
  return false;
}

bool Setup::CheckFreeSpace() {
  const ContainerTexts& t = reader_.Texts();
  // Retry measures again, so space freed in the meantime counts.
  for (;;) {
    std::uint64_t size = reader_.FileSize();
    std::optional<std::uint64_t> free = FreeBytes(workingFolder_);
    // A size of zero is treated like an unknown one, as it would pass the comparison below with
    // any amount of space.
    if (size == 0 || !free) {
      Error(kFreeSpaceUnknown);
      return false;
    }
    if (size <= *free) return true;
    std::string message;
    try {
      message = FillDiskSpaceMessage(t.DiskSpaceMessage, MountRoot(workingFolder_), size);
    } catch (const std::bad_alloc&) {
      Error(kMessageMemory);
      return false;
    }
    Answer answer = messenger_.Show(nullptr, message, t.Title, Icon::Stop, Buttons::AbortRetryIgnore, true,
                                    Answer::Abort, kTooLittleSpace);
    if (answer == Answer::Ignore) return true;
    // Ignore has gone on despite the shortage; what is left, apart from Retry, ends the run.
    if (answer != Answer::Retry) return false;
  }
}

// mkdir makes only the last folder of the path and its result is not used: an existing folder is
// fine, and a real failure shows when the file is opened.
bool Setup::CreatePackageFile(UniqueFd& out) {
  ::mkdir(workingFolder_.c_str(), 0777);
  PackageNameDraw names(TickCount());
  for (;;) {
    // Checked before each draw, so a cancel gets through even while many names turn out to be
    // taken.
    if (shared_.State == kCancelConfirmed) {
      deleteOnExit_ = true;
      return false;
    }
    std::optional<std::string> name = names.Next();
    if (!name) return false;
    std::string path = workingFolder_ + *name;
    // A successful open shows that the name is in use. A file that exists but cannot be read slips
    // past this test and is caught by EEXIST below.
    UniqueFd probe(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (probe.Get() >= 0) continue;
    // O_EXCL: a name that turned up meanwhile is never written over.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      packagePath_ = path;
      out.Reset(fd);
      return true;
    }
    // EEXIST means that just this name is taken, so the next is tried. An error such as a missing
    // folder would meet the next name too.
    if (errno != EEXIST) return false;
  }
}

// Runs on the worker thread when there is a dialog and on the main thread with a null one
// otherwise. Each way out must have called closeDialog, or the exec in UnpackPhase would not
// return.
WorkResult Setup::Work(SetupDialog* dialog) {
  auto cancelled = [this] { return shared_.State == kCancelConfirmed; };
  auto closeDialog = [dialog] {
    // Widgets may be used only on their own thread, so the call is queued to it. The dialog still
    // exists then, because UnpackPhase joins the worker before destroying it.
    if (dialog) QMetaObject::invokeMethod(dialog, [dialog] { dialog->Finish(); }, Qt::QueuedConnection);
  };
  UniqueFd out;
  if (!CreatePackageFile(out)) {
    closeDialog();
    return {false, cancelled()};
  }
  auto progress = [dialog](int position) {
    // The position is captured by value, as the queued call runs after this lambda has returned.
    if (dialog) QMetaObject::invokeMethod(dialog, [dialog, position] { dialog->SetProgress(position); },
                                          Qt::QueuedConnection);
  };
  bool unpacked = reader_.Unpack(out.Get(), progress, cancelled);
  // Close stands first because && would skip it after a failed unpacking. A write error can
  // surface as late as the close, and the file has to be closed before the installer opens it.
  unpacked = out.Close() && unpacked;
  if (!unpacked) {
    closeDialog();
    if (cancelled()) {
      // The file is left for Run to delete once the worker has ended.
      deleteOnExit_ = true;
      return {false, true};
    }
    // A broken container leaves no half package that could pass for a whole one.
    ::unlink(packagePath_.c_str());
    return {false, false};
  }
  if (command_.Mode == CommandLine::Extract) {
    closeDialog();
    return {true, false};
  }
  // closeDialog is passed as the `started` callback, so the window goes when the installer starts,
  // while this thread waits on until it ends.
  std::optional<int> status =
      RunAndWait(InstallerCommand(SystemFolder(), packagePath_, command_.IsQuiet()), closeDialog);
  if (!status) {
    // Nothing was started, so RunAndWait has not called closeDialog.
    closeDialog();
    return {false, false};
  }
  return {true, false, *status};
}

bool Setup::UnpackPhase() {
  const ContainerTexts& t = reader_.Texts();
  WorkResult result;
  shared_.Mode = kProgressMode;
  if (t.Progress && !command_.IsQuiet()) {
    SetupDialog dialog(kProgressMode, t, logo_, messenger_, shared_);
    dialog.show();
    // Painted once before the blocks start coming, so the first report is seen at once.
    QCoreApplication::processEvents();
    // The references stay valid because the join below comes before `dialog` and `result` go out
    // of scope.
    std::thread worker([&] { result = Work(&dialog); });
    // Handles the reports the worker queues; those sent before this loop starts wait for it.
    dialog.exec();
    // The worker still reads whether the user cancelled after it has closed the dialog.
    worker.join();
    // Written after the join: any sooner, it could overwrite a confirmed cancel, and the worker
    // would report a failure instead.
    shared_.State = kNoDialog;
  } else {
    result = Work(nullptr);
    shared_.State = kNoDialog;
  }
  // A cancel is the user's own choice and brings no error box, though the run still returns false.
  if (!result.Ok && !result.Cancelled) Error(kUnpackError);
  // An installer that ran but failed has shown its own messages; the exit code tells.
  return result.Ok && result.InstallerStatus == 0;
}

bool Setup::Run() {
  bool opened = reader_.Open(SelfPath());
  if (!opened || !ChooseWorkingFolder()) {
    // The parse error shows the container's own text, so it is used only when the reader has one.
    Error(reader_.HasErrorText() ? kParseError : kInternalError);
    return false;
  }
  const ContainerTexts& t = reader_.Texts();
  if ((t.Welcome || t.Progress) && !command_.IsQuiet() && !LoadLogoImage()) {
    Error(kLogoError);
    return false;
  }
  if (t.Welcome && !command_.IsQuiet() && !Welcome()) return false;
  // Extracting skips both checks; a quiet installation goes through them like a normal one.
  if (command_.Mode != CommandLine::Extract && (!CheckInstaller() || !CheckFreeSpace())) return false;
  bool ok = UnpackPhase();
  reader_.Close();
  // The worker has ended by now, so both values are final. A cancel before the file was created
  // leaves the path empty, with nothing to delete.
  if (deleteOnExit_ && !packagePath_.empty()) ::unlink(packagePath_.c_str());
  return ok;
}

bool HasDisplay() {
  // QT_QPA_PLATFORM counts because it can select a Qt platform that needs no display, such as
  // offscreen. A variable set to nothing counts as unset.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace
}  // namespace upak

int main(int argc, char** argv) {
  using namespace upak;
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    // The parser wants one string: "/e" and "/tmp/a b" become "/e /tmp/a b", which gives the
    // folder "/tmp/a b".
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }
  CommandLine command = ParseCommandLine(arguments);
  // Stays null in a quiet run. Declared before the messenger and the setup, so it is destroyed
  // after them.
  std::unique_ptr<QApplication> app;
  if (!command.IsQuiet()) {
    // Tested beforehand because QApplication ends the process itself when it cannot reach a
    // display.
    if (!HasDisplay()) {
      if (command.Mode == CommandLine::Illegal)
        std::fprintf(stderr, "upak: %s\n", IllegalCommandLineText().c_str());
      else
        std::fprintf(stderr, "upak: no display for the setup windows; \"upak /q\" installs without them\n");
      return 1;
    }
    app = std::make_unique<QApplication>(argc, argv);
  }
  Messenger messenger(command.IsQuiet());
  // An illegal command line is not quiet, so the application object exists and the box can be
  // shown.
  if (command.Mode == CommandLine::Illegal) {
    messenger.Show(nullptr, IllegalCommandLineText(), "Pavonix Software", Icon::Warning, Buttons::Ok, false,
                   Answer::Ok, 0);
    return 1;
  }
  Setup setup(command, messenger);
  return setup.Run() ? 0 : 1;
}
