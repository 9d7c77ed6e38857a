/*
 * Translates the backslash paths of the configuration into files on the mounted medium, where the
 * case of names may differ. ForProgramFolder finds the root by climbing from the program's folder,
 * and the constructor derives the program's relative folder from the two. Local does the
 * translation that FileExists and, through it, PathSearch depend on. PathSearch answers in the
 * drive form, so its result has to pass through Local before a file can be opened.
 */
#include "medium.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringList>
#include <sys/stat.h>

#include <utility>
#include <vector>

namespace glimdeck {

namespace {

// isLetter() also accepts letters outside ASCII, hence the second test on the character.
bool IsDriveForm(const QString& p) { return p.size() >= 2 && p[1] == QChar(':') && p[0].isLetter() && p[0].unicode() < 128; }

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QChar('/')) ? folder + name : folder + QChar('/') + name;
}

// lstat describes a link itself and not its target, which lets PathSearch recognise links and
// leave them out. The outputs are set just when the call succeeds.
bool LstatDevice(const QString& path, dev_t* device, bool* isDir, bool* isLink) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  *device = st.st_dev;
  *isDir = S_ISDIR(st.st_mode);
  *isLink = S_ISLNK(st.st_mode);
  return true;
}

QString Canonical(const QString& folder) {
  // Empty when the folder does not exist; the cleaned absolute path then stands in.
  QString c = QFileInfo(folder).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

}  // namespace

// An exact spelling wins; otherwise the first entry in name order that differs in case alone is
// taken. A name with a slash is refused, so the lookup covers a single folder level. Empty means
// no match.
QString MatchNameInFolder(const QString& folder, const QString& name) {
  if (name.isEmpty() || name.contains(QChar('/')) || name.contains(QChar(0))) return {};
  if (QFileInfo::exists(Join(folder, name))) return name;
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return {};
}

// The nearest folder with a marker wins, beginning with the start folder itself: started in
// /media/disc/Tools with a marker in /media/disc, the result is /media/disc.
QString FindMediumRoot(const QString& folder) {
  const QString start = Canonical(folder);
  const QString mount = QStorageInfo(start).rootPath();
  for (QString dir = start;; dir = QFileInfo(dir).absolutePath()) {
    for (const char* marker : {"autorun.sh", "autorun", ".autorun"})
      if (!MatchNameInFolder(dir, QString::fromLatin1(marker)).isEmpty()) return dir;
    // The mount root ends the way up; without one known, the file system's root does.
    if (dir == mount || dir == QStringLiteral("/")) return dir;
  }
}

Medium::Medium(QString root, QString programFolder)
    : root_(QDir::cleanPath(std::move(root))), programFolder_(QDir::cleanPath(std::move(programFolder))) {
  QString rel = QDir(root_).relativeFilePath(programFolder_);
  // "." means that the program sits in the root and ".." that it lies outside; either way relative
  // paths then begin at the root. A program in Tools/Bin below the root gives "Tools\Bin".
  if (rel == QStringLiteral(".") || rel.startsWith(QStringLiteral(".."))) rel.clear();
  rel.replace(QChar('/'), QChar('\\'));
  programRelative_ = rel;
}

Medium Medium::ForProgramFolder(const QString& programFolder) {
  const QString folder = Canonical(programFolder);
  return Medium(FindMediumRoot(folder), folder);
}

QString Medium::DriveProgramFolder() const {
  return programRelative_.isEmpty() ? Drive() : Drive() + QChar('\\') + programRelative_;
}

// Relative paths begin in the program folder, those with a drive or leading slash at the root.
// With the program in Tools, "..\Docs\a.txt" drops Tools and gives Docs/a.txt below the root. A
// ".." with nothing left to drop is ignored, so the result cannot climb above the root.
QString Medium::Local(const QString& path) const {
  QString rest = path;
  bool onMedium = true;
  QStringList parts;
  if (IsDriveForm(rest)) {
    onMedium = rest[0].toUpper() != QChar('C');
    rest = rest.mid(2);
  } else if (!rest.startsWith(QChar('\\')) && !rest.startsWith(QChar('/'))) {
    parts = programRelative_.split(QChar('\\'), Qt::SkipEmptyParts);
  }
  for (const QString& part : rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
    if (part == QStringLiteral(".")) continue;
    if (part == QStringLiteral("..")) {
      if (!parts.isEmpty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  QString local = onMedium ? root_ : QStringLiteral("/");
  for (const QString& part : parts) {
    QString name = part;
    if (onMedium) {
      const QString match = MatchNameInFolder(local, part);
      // A part without a match keeps its spelling, so a missing file still gets a path that a
      // message can show.
      if (!match.isEmpty()) name = match;
    }
    local = Join(local, name);
  }
  return local;
}

bool Medium::FileExists(const QString& path) const {
  if (path.isEmpty() || path.contains(QChar(0))) return false;
  return QFileInfo(Local(path)).isFile();
}

QString Medium::FindInProgramFolder(const QString& name) const {
  const QString match = MatchNameInFolder(programFolder_, name);
  if (match.isEmpty()) return {};
  const QString local = Join(programFolder_, match);
  return QFileInfo(local).isFile() ? local : QString();
}

QString Medium::PathSearch(const QString& path) const {
  const qsizetype cut = path.lastIndexOf(QChar('\\'));
  const QString name = path.mid(cut + 1);
  const QString drive = Drive();

  QStringList candidates{DriveProgramFolder() + QChar('\\') + name};
  // For "D:\a\b.txt" this tries D:\b.txt, then \a\b.txt on the medium's drive, then D:\a\b.txt,
  // then \b.txt on the medium's drive.
  for (qsizetype b = 0; b < path.size(); ++b) {
    if (path[b] != QChar('\\')) continue;
    candidates << path.left(b + 1) + name << drive + path.mid(b);
  }
  for (const QString& candidate : candidates)
    if (FileExists(candidate)) return candidate;

  // Breadth first over the medium. Symbolic links are not followed and other file systems
  // mounted inside are not entered, so the scan ends; hidden folders are left out. Entries
  // are taken in name order so the same medium always gives the same answer.
  dev_t rootDevice{};
  bool isDir = false, isLink = false;
  if (!LstatDevice(root_, &rootDevice, &isDir, &isLink)) return path;
  std::vector<std::pair<QString, QString>> folders{{drive + QChar('\\'), root_}};  // form, local
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // Copied, not referenced: emplace_back below may move the vector's storage. The loop runs by
    // index for the same reason.
    const auto [form, local] = folders[i];
    const QStringList entries = QDir(local).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                      QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
      if (entry.startsWith(QChar('.'))) continue;
      const QString child = Join(local, entry);
      dev_t device{};
      if (!LstatDevice(child, &device, &isDir, &isLink) || !isDir || isLink || device != rootDevice) continue;
      folders.emplace_back(form + entry + QChar('\\'), child);
    }
  }
  if (name.isEmpty()) return path;
  // The folders lie in breadth-first order, so a file near the root wins over one deeper down. The
  // name is returned as it was asked for; Local finds the real spelling later.
  for (const auto& [form, local] : folders) {
    const QString match = MatchNameInFolder(local, name);
    if (!match.isEmpty() && QFileInfo(Join(local, match)).isFile()) return form + name;
  }
  return path;
}

}  // namespace glimdeck
