#pragma once
// The medium the program runs from. The configuration names files the way they were named
// on the authoring system ("\Docs\manual.pdf", "D:\Setup\setup.exe", "%Docs\a.pdf"); the
// launch logic keeps working on those backslash texts and this class maps them onto the
// local file system only when a file is tested or opened:
//   - a leading "C:" is the local system's root "/";
//   - any other drive letter, or a leading backslash, is the medium's root;
//   - anything else is relative to the program folder.
// On the medium, names match case-insensitively, since media change case when mounted,
// and ".." never climbs above the medium's root.
#include <QString>

namespace glimdeck {

class Medium {
 public:
  // `root` and `programFolder` are local absolute paths; the folder lies inside the root.
  Medium(QString root, QString programFolder);
  // The medium of a program folder: see FindMediumRoot.
  static Medium ForProgramFolder(const QString& programFolder);

  const QString& Root() const { return root_; }
  const QString& ProgramFolder() const { return programFolder_; }

  // The program's drive in configuration form, and its folder with that drive ("D:\Cd",
  // or "D:" at the root).
  static QString Drive() { return QStringLiteral("D:"); }
  QString DriveProgramFolder() const;

  // The local path of a configuration-form path (see above).
  QString Local(const QString& path) const;
  // Whether a regular file exists there; a name that cannot be tested counts as missing.
  bool FileExists(const QString& path) const;
  // The local path of `name` in the program folder, matched case-insensitively; empty when
  // there is no such file.
  QString FindInProgramFolder(const QString& name) const;

  // Looks for the file of `path` at the first candidates (the program folder, each leading
  // folder of the path, the same path on the medium), then breadth first over the medium's
  // folders; gives the configuration-form path found, or `path` unchanged.
  QString PathSearch(const QString& path) const;

 private:
  QString root_;
  QString programFolder_;
  QString programRelative_;  // folder inside the root, with backslashes, no leading one
};

// The root of the medium holding `folder`: the nearest folder upwards, on the same file
// system, that carries an autorun file ("autorun.sh", "autorun", ".autorun"); without one,
// the mount root. The autorun file marks a medium prepared on a hard disk the same way as
// the burnt one.
QString FindMediumRoot(const QString& folder);

// The local name in `folder` that equals `name` ignoring case (the exact one first); empty
// when there is none.
QString MatchNameInFolder(const QString& folder, const QString& name);

}  // namespace glimdeck
