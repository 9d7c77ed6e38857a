#pragma once
// What the wizard collects, how it reads an existing configuration back, the checks of its
// stages, and the saving of the flash image and the configuration.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace glimmerwiz {

inline constexpr const char* kWizardTitle = "Glimmerdeck Setup Wizard";
inline constexpr const char* kConfigName = "glimdeck.ini";
inline constexpr const char* kLogoName = "logo.bmp";

extern const char* const kDefaultPrompt;
extern const char* const kFeedbackAddress;

struct WizardChoices {
  int Position = 0;        // Option1: 0 middle, 1..4 the corners
  QString Delay = "20";    // Text2, tenths of a second
  int Moment = 1;          // Option2: 0 at once, 1 half-way, 2 at the end
  QString FrameDelay = "10";  // Text3, milliseconds
  bool Loop = true;        // Check3
  QString Command;         // Text4
  QString Argument;        // Text6
  QString Viewer = "\\Windows\\Notepad.exe";  // Text5
  QString Prompt;          // Text10, line breaks as CR LF
  int ShowIndex = 0;       // Combo1: 0 normal, 1 minimised, 2 maximised

  friend bool operator==(const WizardChoices&, const WizardChoices&) = default;
};

// The defaults for a wizard whose folder is `folderWithoutDrive` ("\Cd", or "" at the root
// of the medium).
WizardChoices DefaultChoices(const QString& folderWithoutDrive);

// Fills in what an existing configuration says; lines that are missing or do not convert
// leave the value as it was.
void LoadConfiguration(const QByteArray& bytes, const QString& folderWithoutDrive, WizardChoices& choices);

// The configuration's text, or nothing when a text cannot be written in the file's 8-bit
// code page; `refused` then names the offending field.
std::optional<QByteArray> BuildConfiguration(const WizardChoices& choices, QString* refused = nullptr);

// A number as the delay boxes accept it: optional sign, digits, optional fraction.
bool IsNumber(const QString& text);
// The delay must be a number the flash screen can hold (0 to 32767 tenths).
enum class DelayCheck { Ok, NotANumber, OutOfRange };
DelayCheck CheckDelay(const QString& text);
// A frame delay that is not a usable number becomes "0".
QString AcceptFrameDelay(const QString& text);

// The drive options of the command stage: 0 "on the medium", 1 "on C:". Gives the new
// command, or nothing when the command cannot be changed (the caller says so).
std::optional<QString> ApplyDriveOption(const QString& command, int element);
// Removes every "%CD%" from a command; true when there was one.
bool RemoveCdToken(QString& command);
// The command for a file or folder the author picked: a backslash path on the medium when it
// lies there, else a "C:" path of the local system.
QString CommandForPath(const QString& localPath, const QString& mediumRoot);

// Where the flash screen will put a picture of `size` for a position element: the middle,
// or a corner of `screen` (the preview shows it there).
QPoint FlashPlace(int position, const QRect& screen, QSize size);

// The medium root of the wizard's folder: the nearest folder upwards carrying an autorun
// file, else the mount root; and the folder in the "\Cd" form.
QString MediumRootOf(const QString& folder);
QString FolderWithoutDrive(const QString& folder, const QString& mediumRoot);

// A file in `folder` whose name equals `name` ignoring case; `folder/name` when none does.
QString FileInFolder(const QString& folder, const QString& name);

enum class SaveResult { Saved, ImageNotFound, ImageUnreadable, TextRefused, WriteFailed };
// Copies the image to logo.bmp (unless it is that file) and writes glimdeck.ini, each
// through a temporary file, so a failure leaves the old files as they were.
SaveResult SaveConfiguration(const WizardChoices& choices, const QString& imagePath, const QString& programFolder,
                             QString* detail = nullptr);

}  // namespace glimmerwiz
