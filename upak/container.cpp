/*
 * Reads and writes the container behind the stub: a marker, texts and switches in a fixed order, a
 * 32-bit block count, then typed blocks. For reading, Open comes first and leaves the file
 * positioned on the block count, where Unpack starts; Unpack streams the package one block at a
 * time and closes the file, so another run needs a new Open. For writing, the caller joins the
 * header, the count and the encoded blocks. SerialiseHeader and ParseFields must change together,
 * since fields carry no names and are known only by their order.
 */
#include "container.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace upak {

// Searches and output use kMarkerSize, 7, so the closing zero of this array is not part of a
// container.
const char kMarker[8] = "DvoUPAK";

namespace {

// Low byte first. Each byte is widened before the shift, since a top byte of 128 or more shifted
// as an int would reach the sign bit.
std::uint32_t U32At(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ReadU32(std::FILE* f, std::uint32_t& value) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, f) != 4) return false;
  value = U32At(bytes);
  return true;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // A signal that came before any byte was written is no failure, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Walks fields 2 to 17 through a buffer, never past its end.
class FieldCursor {
 public:
  FieldCursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::optional<std::string> String() {
    // The search covers only the bytes left; a text without its closing zero yields nothing and
    // does not move the position.
    const void* end = std::memchr(data_ + used_, 0, size_ - used_);
    if (!end) return std::nullopt;
    std::size_t length = static_cast<const unsigned char*>(end) - (data_ + used_);
    std::string text(reinterpret_cast<const char*>(data_ + used_), length);
    used_ += length + 1;
    return text;
  }
  std::optional<bool> Flag() {
    if (used_ >= size_) return std::nullopt;
    return data_[used_++] != 0;
  }
  std::size_t Used() const { return used_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// Stops at the first missing field, leaving the ones before it filled in. Texts behind a flag that
// is off are absent from the file, so reading them would swallow the next fields.
bool ParseFields(FieldCursor& in, ContainerTexts& t, bool& hasErrorText) {
  auto text = [&](std::string& field) {
    std::optional<std::string> s = in.String();
    if (s) field = std::move(*s);
    return s.has_value();
  };
  auto flag = [&](bool& field) {
    std::optional<bool> f = in.Flag();
    if (f) field = *f;
    return f.has_value();
  };
  if (!text(t.Title) || !text(t.ErrorText)) return false;
  // Set before the rest is read, so the error text stays usable when a later field is broken.
  hasErrorText = true;
  if (!flag(t.Welcome)) return false;
  if (t.Welcome) {
    if (!flag(t.WelcomeDialog)) return false;
    if (t.WelcomeDialog && (!text(t.WelcomeCancelText) || !text(t.WelcomeContinueText))) return false;
    if (!text(t.WelcomeText)) return false;
  }
  std::string version;
  // Stored plus one per byte, so both are non-zero and the string holds exactly two.
  if (!text(version) || version.size() != 2) return false;
  // The cast matters where char is signed: a stored 255 gives 254, not -2.
  t.RequiredMajor = static_cast<unsigned char>(version[0]) - 1;
  t.RequiredMinor = static_cast<unsigned char>(version[1]) - 1;
  if (!text(t.InstallerQuestion) || !text(t.DownloadAddress) || !text(t.DiskSpaceMessage)) return false;
  if (!flag(t.Progress)) return false;
  if (t.Progress && (!text(t.Heading) || !text(t.ProgressText) || !text(t.ProgressCancelText) ||
                     !text(t.CancelQuestion)))
    return false;
  return true;
}

// Unpacks one complete zlib stream; the size unpacked, or nothing for a broken stream, one
// that does not fit, or one whose checksum is wrong.
std::optional<std::size_t> Inflate(const unsigned char* in, std::size_t inSize, unsigned char* out,
                                   std::size_t outSize) {
  // Holds the room available on entry and the unpacked size on return.
  uLongf outLength = outSize;
  uLong inLength = inSize;
  unsigned char spare;
  // zlib wants a non-null buffer even when no output is expected.
  if (uncompress2(outSize ? out : &spare, &outLength, in, &inLength) != Z_OK) return std::nullopt;
  return outSize ? outLength : 0;
}

}  // namespace

ContainerTexts DefaultTexts() {
  ContainerTexts t;
  t.Title = "Setup";
  t.ErrorText =
      "An error occurred while processing the self-extracting file. Please contact your local "
      "administrator or the vendor of this product.";
  t.Welcome = false;
  t.WelcomeDialog = true;
  t.WelcomeCancelText = "Cancel";
  t.WelcomeContinueText = "&Continue";
  t.WelcomeText = "This wizard will install the product on your computer. Click Continue to go on.";
  t.RequiredMajor = 1;
  t.RequiredMinor = 2;
  t.InstallerQuestion =
      "You do not have the required version of Windows Installer installed. Do you want to visit "
      "our website to download the latest version of Windows Installer now?";
  t.DownloadAddress = "https://www.example.com/windows-installer/";
  t.DiskSpaceMessage =
      "There is not enough diskspace available on drive %ofd_drive%:. Setup requires about "
      "%fd_mbytes% MB of diskspace.";
  t.Progress = true;
  t.Heading = "Welcome to the Setup Wizard";
  t.ProgressText = "The Setup wizard is now extracting setup files. Please wait...";
  t.ProgressCancelText = "&Cancel";
  t.CancelQuestion = "Are you sure you want to cancel?";
  return t;
}

// Positions are kept in thousandths and start at 10. The step spreads the other 90 over the
// blocks: 9 blocks give 10000 each and end on 100, 7 give 12857 each and end on 99. Above 90000
// blocks it rounds down to 0.
ProgressPacer::ProgressPacer(std::uint32_t blockCount)
    // A count of 0 carries no pacing; the bar then stays where it starts.
    : step_(blockCount ? 90000000 / blockCount / 1000 : 0) {}

int ProgressPacer::Advance() {
  accumulator_ += step_;
  // A count smaller than the real number of blocks must not push the bar past its end.
  return static_cast<int>(std::min<std::int64_t>(accumulator_ / 1000, 100));
}

ContainerReader::ContainerReader() = default;
ContainerReader::~ContainerReader() = default;

void ContainerReader::Close() { file_.reset(); }

std::uint64_t ContainerReader::FileSize() const {
  struct stat st;
  if (!file_ || fstat(fileno(file_.get()), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool ContainerReader::Open(const std::string& path) {
  texts_ = ContainerTexts{};
  hasErrorText_ = false;
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) return false;
  std::FILE* f = file_.get();

  std::vector<unsigned char> buffer(kScanSize);
  std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
  std::optional<std::size_t> second;
  int seen = 0;
  // The first marker is the constant in the stub's own image, the second starts the container. One
  // that begins beyond the first kScanSize bytes is not found.
  for (std::size_t p = 0; p + kMarkerSize < got; ++p) {
    if (std::memcmp(buffer.data() + p, kMarker, kMarkerSize) == 0 && ++seen == 2) {
      second = p;
      break;
    }
  }
  if (!second) return false;

  const long fieldsStart = static_cast<long>(*second + kMarkerSize);
  if (std::fseek(f, fieldsStart, SEEK_SET) != 0) return false;
  got = std::fread(buffer.data(), 1, buffer.size(), f);
  if (got < 2) return false;
  FieldCursor cursor(buffer.data(), got);
  if (!ParseFields(cursor, texts_, hasErrorText_)) return false;
  // The read above ran past the fields, so this goes back to the first byte after them, the block
  // count.
  return std::fseek(f, fieldsStart + static_cast<long>(cursor.Used()), SEEK_SET) == 0;
}

bool ContainerReader::Unpack(int outFd, const std::function<void(int)>& progress,
                             const std::function<bool()>& cancelled) {
  // Declared ahead of the first return, so the file is closed on success, failure and cancellation
  // alike.
  struct CloseAtExit {
    ContainerReader* reader;
    ~CloseAtExit() { reader->Close(); }
  } closeAtExit{this};
  if (!file_) return false;
  std::FILE* f = file_.get();

  std::uint32_t blockCount;
  if (!ReadU32(f, blockCount)) return false;
  // The count only paces the bar; the loop ends at the end block, whatever the count says.
  ProgressPacer pacer(blockCount);
  // The only two buffers; nothing else grows with the package.
  std::vector<unsigned char> input(kMaxPacked);
  std::vector<unsigned char> output(kMaxBlock + 1);

  for (;;) {
    int type = std::fgetc(f);
    if (type == EOF) return false;
    const unsigned char* data;
    std::size_t size;
    if (type == kEndBlock) {
      return true;
    } else if (type == kStoredBlock) {
      std::uint32_t length;
      // Lengths are checked before the read because the buffers do not grow.
      if (!ReadU32(f, length) || length > kMaxBlock) return false;
      if (std::fread(input.data(), 1, length, f) != length) return false;
      data = input.data();
      size = length;
    } else if (type == kDeflatedBlock) {
      std::uint32_t unpacked, packed;
      if (!ReadU32(f, unpacked) || !ReadU32(f, packed)) return false;
      if (packed > kMaxPacked || unpacked > kMaxBlock) return false;
      if (std::fread(input.data(), 1, packed, f) != packed) return false;
      std::optional<std::size_t> n = Inflate(input.data(), packed, output.data(), unpacked);
      if (!n) return false;
      data = output.data();
      size = *n;
    } else {
      return false;
    }
    if (!WriteAll(outFd, data, size)) return false;
    if (progress) progress(pacer.Advance());
    // Gives the same result as a failure, and blocks already written stay in outFd.
    if (cancelled && cancelled()) return false;
  }
}

// Low byte first, as U32At reads it: 258 becomes 2, 1, 0, 0.
void AppendU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Texts are stored unescaped, so a zero inside one would end it early and shift the fields behind
// it.
std::string SerialiseHeader(const ContainerTexts& t) {
  std::string out(kMarker, kMarkerSize);
  auto text = [&](const std::string& s) {
    out += s;
    out += '\0';
  };
  auto flag = [&](bool b) { out += static_cast<char>(b ? 1 : 0); };
  text(t.Title);
  text(t.ErrorText);
  flag(t.Welcome);
  if (t.Welcome) {
    flag(t.WelcomeDialog);
    if (t.WelcomeDialog) {
      text(t.WelcomeCancelText);
      text(t.WelcomeContinueText);
    }
    text(t.WelcomeText);
  }
  // Each number must lie in 0 to 254: 4.0 is stored as bytes 5 and 1, since a plain 0 would end
  // the text and 256 does not fit a byte.
  text(std::string{static_cast<char>(t.RequiredMajor + 1), static_cast<char>(t.RequiredMinor + 1)});
  text(t.InstallerQuestion);
  text(t.DownloadAddress);
  text(t.DiskSpaceMessage);
  flag(t.Progress);
  if (t.Progress) {
    text(t.Heading);
    text(t.ProgressText);
    text(t.ProgressCancelText);
    text(t.CancelQuestion);
  }
  return out;
}

std::string StoredBlock(std::span<const unsigned char> data) {
  std::string out(1, static_cast<char>(kStoredBlock));
  AppendU32(out, static_cast<std::uint32_t>(data.size()));
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
  return out;
}

std::string DeflatedBlock(std::span<const unsigned char> data) {
  std::vector<unsigned char> packed(compressBound(data.size()));
  uLongf packedSize = packed.size();
  if (compress2(packed.data(), &packedSize, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
  std::string out(1, static_cast<char>(kDeflatedBlock));
  AppendU32(out, static_cast<std::uint32_t>(data.size()));
  AppendU32(out, static_cast<std::uint32_t>(packedSize));
  out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  return out;
}

std::string EncodeBlock(std::span<const unsigned char> data) {
  // For 100 bytes the stored form takes 105, so a stream of 95 wins with 9 + 95 = 104, while one
  // of 96 ties and is stored. A zlib failure also ends in the stored form.
  std::string deflated = DeflatedBlock(data);
  // Whole blocks compared: a type-2 block carries four more bytes of lengths.
  if (!deflated.empty() && deflated.size() < 5 + data.size()) return deflated;
  return StoredBlock(data);
}

std::size_t CountMarkers(std::string_view bytes) {
  std::size_t count = 0;
  std::string_view marker(kMarker, kMarkerSize);
  for (std::size_t p = bytes.find(marker); p != std::string_view::npos; p = bytes.find(marker, p + 1)) ++count;
  return count;
}

}  // namespace upak
