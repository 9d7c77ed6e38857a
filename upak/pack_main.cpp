// upak-pack: builds a self-extracting file from the stub, an installer package and the
// texts and switches of its container.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "container.h"
#include "platform.h"

namespace {

using upak::ContainerTexts;

// A problem with what the author asked for (exit 2) or with a file (exit 1).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char kUsage[] =
    "usage: upak-pack --package PKG --output OUT [--stub FILE] [--config FILE.ini] [options]\n"
    "texts (UTF-8; \\r, \\n and \\\\ are line breaks and a backslash):\n"
    "  --title --error-text --welcome-cancel --welcome-continue --welcome-text\n"
    "  --installer-question --download-url --disk-space-message --heading\n"
    "  --progress-text --progress-cancel --cancel-question\n"
    "switches (0 or 1): --welcome --welcome-dialog --progress\n"
    "  --installer-version MAJOR.MINOR   required Windows Installer version\n"
    "A config file holds the same names without \"--\", one \"name = value\" a line.\n";

// Maps setting names to members, so the command line and the config file share one list. A text
// added here must also be given a place in SerialiseHeader and ParseFields to reach the stub.
std::map<std::string, std::string ContainerTexts::*> TextFields() {
  return {{"title", &ContainerTexts::Title},
          {"error-text", &ContainerTexts::ErrorText},
          {"welcome-cancel", &ContainerTexts::WelcomeCancelText},
          {"welcome-continue", &ContainerTexts::WelcomeContinueText},
          {"welcome-text", &ContainerTexts::WelcomeText},
          {"installer-question", &ContainerTexts::InstallerQuestion},
          {"download-url", &ContainerTexts::DownloadAddress},
          {"disk-space-message", &ContainerTexts::DiskSpaceMessage},
          {"heading", &ContainerTexts::Heading},
          {"progress-text", &ContainerTexts::ProgressText},
          {"progress-cancel", &ContainerTexts::ProgressCancelText},
          {"cancel-question", &ContainerTexts::CancelQuestion}};
}

std::map<std::string, bool ContainerTexts::*> FlagFields() {
  return {{"welcome", &ContainerTexts::Welcome},
          {"welcome-dialog", &ContainerTexts::WelcomeDialog},
          {"progress", &ContainerTexts::Progress}};
}

// A backslash before another character, or at the end, stays as it is. The second character is
// skipped after a match, so a doubled backslash followed by n gives a backslash and a plain n.
std::string Unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char next = value[i + 1];
      if (next == 'r' || next == 'n' || next == '\\') {
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

std::string ToWindows1252(const std::string& name, const std::string& utf8) {
  QStringEncoder encode("windows-1252");
  QString text = QString::fromUtf8(utf8);
  // The container ends its texts with a zero, so one inside would cut the text short and misplace
  // what follows.
  if (text.contains(QChar(0))) throw UsageError(name + ": a text cannot hold a zero character");
  QByteArray bytes = encode(text);
  // fromUtf8 turns malformed UTF-8 into the replacement character, so the second test refuses
  // broken input as well.
  if (encode.hasError() || text.contains(QChar::ReplacementCharacter))
    throw UsageError(name + ": \"" + utf8 + "\" holds characters that Windows-1252 cannot store");
  return bytes.toStdString();
}

struct Options {
  std::string Package, Output, Stub, Config;
  ContainerTexts Texts = upak::DefaultTexts();
  bool HeadingGiven = false;
};

// Applies one setting; `where` names it in errors ("--title", "setup.ini line 3").
void Apply(Options& o, const std::string& name, const std::string& value, const std::string& where) {
  auto texts = TextFields();
  auto flags = FlagFields();
  if (auto t = texts.find(name); t != texts.end()) {
    o.Texts.*(t->second) = ToWindows1252(where, Unescape(value));
    // Either source counts, and it keeps ParseArguments from deriving a heading from the package
    // name.
    if (name == "heading") o.HeadingGiven = true;
  } else if (auto f = flags.find(name); f != flags.end()) {
    if (value != "0" && value != "1") throw UsageError(where + ": \"" + value + "\" is not 0 or 1");
    o.Texts.*(f->second) = value == "1";
  } else if (name == "installer-version") {
    int major = -1, minor = -1;
    char end = 0;
    // The extra %c catches trailing characters: "4.5" converts two items, "4.5x" three. The limit
    // is 254 because the container stores each number plus one in a single byte.
    if (std::sscanf(value.c_str(), "%d.%d%c", &major, &minor, &end) != 2 || major < 0 || major > 254 || minor < 0 ||
        minor > 254)
      throw UsageError(where + ": \"" + value + "\" is not MAJOR.MINOR with numbers from 0 to 254");
    o.Texts.RequiredMajor = major;
    o.Texts.RequiredMinor = minor;
  } else if (name == "package") {
    o.Package = value;
  } else if (name == "output") {
    o.Output = value;
  } else if (name == "stub") {
    o.Stub = value;
  } else {
    // A config setting inside a config file lands here too, since ParseArguments handles that name
    // itself.
    throw UsageError(where + ": unknown setting \"" + name + "\"");
  }
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

void ReadConfig(Options& o, const std::string& path) {
  std::ifstream in(path);
  if (!in) throw FileError(path + ": cannot be read");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string text = Trim(line);
    // Section headings are skipped like comments, so they do not group or limit the settings below
    // them.
    if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[') continue;
    const std::string where = path + " line " + std::to_string(number);
    // Only the first equals sign splits, so a value such as an address with a query may hold more.
    std::size_t eq = text.find('=');
    if (eq == std::string::npos) throw UsageError(where + ": expected \"name = value\"");
    std::string value = Trim(text.substr(eq + 1));
    // Quotes protect outer spaces from Trim. The length test keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    Apply(o, Trim(text.substr(0, eq)), value, where);
  }
}

Options ParseArguments(int argc, char** argv) {
  // Kept until the config file has been read, so that --config may stand anywhere among the
  // arguments.
  std::vector<std::pair<std::string, std::string>> given;
  std::string config;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (arg.rfind("--", 0) != 0) throw UsageError("unexpected argument \"" + arg + "\"");
    std::string name = arg.substr(2), value;
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      throw UsageError(arg + ": a value is missing");
    }
    if (name == "config")
      config = value;
    else
      given.emplace_back(name, value);
  }
  Options o;
  // The command line wins over the author's file.
  if (!config.empty()) ReadConfig(o, config);
  for (const auto& [name, value] : given) Apply(o, name, value, "--" + name);
  if (o.Package.empty()) throw UsageError("--package: the installer package is missing");
  if (o.Output.empty()) throw UsageError("--output: the file to write is missing");
  if (o.Stub.empty()) {
    std::string self = upak::SelfPath();
    // Cuts the path behind its last slash: "/opt/x/upak-pack" gives "/opt/x/upak". Without a
    // slash, npos + 1 wraps to 0 and the name stays bare.
    o.Stub = self.substr(0, self.rfind('/') + 1) + "upak";
  }
  // Done last, when the package name is final. completeBaseName drops only the last suffix, so
  // "my.product.msi" gives "my.product"; a name Windows-1252 cannot hold is reported under
  // --heading, which the author can then set.
  if (!o.HeadingGiven)
    o.Texts.Heading = ToWindows1252("--heading", "Welcome to the " + QFileInfo(QString::fromLocal8Bit(o.Package))
                                                                       .completeBaseName()
                                                                       .toStdString() +
                                                     " Setup Wizard");
  return o;
}

QByteArray ReadStub(const std::string& path) {
  QFile stub(QString::fromLocal8Bit(path));
  if (!stub.open(QIODevice::ReadOnly)) throw FileError(path + ": the stub cannot be read");
  QByteArray bytes = stub.readAll();
  if (stub.error() != QFileDevice::NoError) throw FileError(path + ": the stub cannot be read");
  std::size_t markers = upak::CountMarkers(std::string_view(bytes.constData(), bytes.size()));
  // The reader takes the second marker in the file as the container's. A stub with none would make
  // the container's marker the first, and one with two would stop the search inside the stub.
  if (markers != 1)
    throw FileError(path + ": not a bare stub (it holds the container marker " + std::to_string(markers) +
                    " times, not once)");
  // Matches the scan in ContainerReader::Open, which needs at least one byte behind the marker
  // within its buffer: a stub of 524280 bytes is the largest accepted.
  if (static_cast<std::size_t>(bytes.size()) + upak::kMarkerSize >= upak::kScanSize)
    throw FileError(path + ": the stub is too large; the container must start within the first " +
                    std::to_string(upak::kScanSize) + " bytes");
  return bytes;
}

void Pack(const Options& o) {
  QByteArray stub = ReadStub(o.Stub);
  std::string header = upak::SerialiseHeader(o.Texts);
  // Open reads fields 2 to 17 into a single buffer of kScanSize bytes; the marker lies outside it
  // and is not counted.
  if (header.size() - upak::kMarkerSize > upak::kScanSize)
    throw UsageError("the texts are too long: together they must stay within " + std::to_string(upak::kScanSize) +
                     " bytes");

  QFile package(QString::fromLocal8Bit(o.Package));
  if (!package.open(QIODevice::ReadOnly)) throw FileError(o.Package + ": the package cannot be read");
  const qint64 size = package.size();
  // Rounds up: 65536 bytes make 1 block, 65537 make 2, and an empty package 0.
  const qint64 blocks = (size + upak::kMaxBlock - 1) / upak::kMaxBlock;
  if (blocks > 0xFFFFFFFFll) throw FileError(o.Package + ": the package is too large");

  // QSaveFile writes to a temporary file and replaces the target at commit, so an exception before
  // that leaves an existing output as it was.
  QSaveFile out(QString::fromLocal8Bit(o.Output));
  if (!out.open(QIODevice::WriteOnly)) throw FileError(o.Output + ": cannot be written");
  std::string counted;
  upak::AppendU32(counted, static_cast<std::uint32_t>(blocks));
  // Write results are not tested one by one, because QSaveFile remembers a failed write and commit
  // then returns false.
  out.write(stub);
  out.write(header.data(), static_cast<qint64>(header.size()));
  out.write(counted.data(), static_cast<qint64>(counted.size()));
  std::vector<unsigned char> chunk(upak::kMaxBlock);
  for (;;) {
    qint64 got = package.read(reinterpret_cast<char*>(chunk.data()), upak::kMaxBlock);
    if (got < 0) throw FileError(o.Package + ": reading the package failed");
    if (got == 0) break;
    std::string block = upak::EncodeBlock({chunk.data(), static_cast<std::size_t>(got)});
    out.write(block.data(), static_cast<qint64>(block.size()));
  }
  // The end block. Unpack reports failure without it, even when every package byte has been read.
  out.write("\0", 1);
  if (!out.commit()) throw FileError(o.Output + ": writing failed (" + out.errorString().toStdString() + ")");
  // Follows commit, since the file has its final name only then. The stub's rights are taken over,
  // with read, write and run added for the owner.
  QFile::setPermissions(QString::fromLocal8Bit(o.Output),
                        QFile::permissions(QString::fromLocal8Bit(o.Stub)) | QFileDevice::ExeOwner |
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Pack(ParseArguments(argc, argv));
    return 0;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "upak-pack: %s\n", e.what());
    return 2;
  } catch (const FileError& e) {
    std::fprintf(stderr, "upak-pack: %s\n", e.what());
    return 1;
  }
}
