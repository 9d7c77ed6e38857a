/*
 * Saves and loads whole effect documents and smaller partial effect files, and fetches the preview
 * picture stored in a document. Saving builds the complete file in a Writer's memory buffer and
 * hands it to Commit at the end, so an error while collecting the data leaves the target file
 * alone. Loading goes through a Reader that compares counts with the file size, then checks
 * separators and value ranges as it fills the effect. The format has no field tags: save and load
 * routines must agree on order, widths and separator lengths. Whole documents and partial files
 * share the helpers for guide and curve points.
 */
#include "files/document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "engine/parameters.h"
#include "files/library_textures.h"
#include "files/temporary_files.h"
#include "gdi/canvas.h"
#include "tools/atomic_file.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl {

using codecs::ByteView;
using codecs::Bytes;

namespace {

// These widths are part of the file format and are shared by the save and load code. The text
// field also helps fix the position of the preview offset, which is patched and read at byte 580.
constexpr std::size_t kTextField = 449;
constexpr std::size_t kSeparator = 10;
constexpr std::size_t kLongSeparator = 100;
// The gradient fields of a surface record, from the angle to the last colour slot.
constexpr std::size_t kGradientOffset = offsetof(TSurfaceFields, VerlaufAngle);
// The size runs from the first gradient field up to, but not including, HatchStyle. Partial colour
// files store this stretch of the record as one block, so the assertion stops the build when a
// change to the record would alter their layout.
constexpr std::size_t kGradientBytes = offsetof(TSurfaceFields, HatchStyle) - kGradientOffset;
static_assert(kGradientBytes == 60);

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }
std::string ReadErrorText(const std::string& fileName) { return "Error occured while reading file\r" + Quoted(fileName) + "."; }
std::string WriteErrorText(const std::string& fileName) { return "Error occured while writting file\r" + Quoted(fileName) + "."; }

// Both slash styles count as separators, so "C:\pics\a.jpg" gives "a.jpg" on every platform. A
// path without a separator comes back whole.
std::string FilePart(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The dot is searched in the file part only, so "dir.old/photo" has no extension and gives an
// empty string, while "photo.v2.jpg" gives ".JPG". The cast to unsigned char is needed because
// toupper is undefined for negative char values.
std::string UpperExtension(const std::string& path) {
  std::string file = FilePart(path);
  std::size_t dot = file.rfind('.');
  std::string ext = dot == std::string::npos ? "" : file.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// ---------------------------------------------------------------- writing

class Writer {
 public:
  // Copies the value's bytes exactly as they lie in memory, padding included. The layout of each
  // record passed here is therefore file format: adding, removing or resizing a member makes
  // existing files unreadable.
  template <class T>
  void Raw(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
  }
  void Bytes_(ByteView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
  void Zeros(std::size_t n) { out.insert(out.end(), n, 0); }
  // Numbers written through this and the next two methods go byte by byte through the codec
  // helpers; the Reader's counterparts put them together with the low byte first.
  void I32(std::int32_t v) { codecs::PutU32(out, static_cast<std::uint32_t>(v)); }
  void U16(unsigned v) { codecs::PutU16(out, v); }
  void U8(unsigned v) { codecs::PutU8(out, v); }
  // A name field of fixed width, zero-terminated when shorter.
  void Name(const std::string& name, std::size_t width) {
    std::size_t n = std::min(name.size(), width);
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    Zeros(width - n);
  }
  void Points(const std::vector<GPoint>& points) {
    for (const GPoint& p : points) {
      I32(p.x);
      I32(p.y);
    }
  }
  Bytes out;
};

// The records are written as raw memory, so whatever stands in their reserved areas would end up
// in the file. The zeros go into the caller's effect itself, not into a copy.
void ClearReservedAreas(TVuzuDO& e) {
  for (TSurface* s : {&e.TextSurface, &e.BGSurface}) std::memset(s->ReservedWords, 0, sizeof s->ReservedWords);
  std::memset(e.Shadow.Reserved, 0, sizeof e.Shadow.Reserved);
  std::memset(e.Bevel.Reserved, 0, sizeof e.Bevel.Reserved);
  std::memset(e.Imprint.Reserved, 0, sizeof e.Imprint.Reserved);
  std::memset(e.Outline.Reserved, 0, sizeof e.Outline.Reserved);
  std::memset(e.Frame.Reserved, 0, sizeof e.Frame.Reserved);
}

// Writes the points of each guide, then the two curves with their one-byte sizes in front. Guide
// sizes are not repeated here, so WriteGuideCounts must have run just before. The separator is 100
// bytes in a document and 10 in a partial file, and ReadDeformPart must be given the same width.
void WriteDeformPart(Writer& w, const TVuzuDO& e, std::size_t separator) {
  for (int g = 0; g < GuideCount; ++g) {
    w.Points(e.GuidePoints[g]);
    w.Zeros(separator);
  }
  w.U8(static_cast<unsigned>(e.CharDeformH.size()));
  w.U8(static_cast<unsigned>(e.CharDeformV.size()));
  w.Points(e.CharDeformH);
  w.Zeros(separator);
  w.Points(e.CharDeformV);
  w.Zeros(separator);
}

// The counts stand together ahead of all points, which lets ReadGuideCounts check the total size
// and size the arrays before any point is read.
void WriteGuideCounts(Writer& w, const TVuzuDO& e) {
  for (int g = 0; g < GuideCount; ++g) w.U16(e.NumGuidePoints(g));
}

// Section layout: surface index, then for a JPEG the marker 1 and a 30-byte name, then the byte
// count, the picture and 100 zeros. A BMP section has neither marker nor name. The caller writes a
// section only for a surface whose Kind is 0, and the loader expects one under the same condition.
void WriteTextureSection(Writer& w, TVuzuDO& e, int index) {
  TSurface& surface = e.Surface(index);
  std::string name = surface.TextureName.Str();
  w.I32(index);
  Bytes picture;
  // A leading colon names a library texture; otherwise an existing .jpg file is needed. In both
  // cases the JPEG bytes are stored as they are, which avoids another lossy compression.
  // Everything else is encoded from the bitmap in memory.
  bool asJpeg = (!name.empty() && name[0] == ':') ||
                (UpperExtension(name) == ".JPG" && std::filesystem::is_regular_file(name));
  if (asJpeg) {
    w.I32(1);
    w.Name(name[0] == ':' ? name.substr(1) : FilePart(name), 30);
    bool copied = name[0] == ':' ? files::FindLibraryJpeg(name, picture) : codecs::LoadFileBytes(name, picture);
    if (!copied) {
      // Without the library or the texture file the section stays empty.
      CurrentHost().ShowMessage(name[0] == ':' ? "The texture \"" + name + "\" is not available"
                                               : std::string(std::strerror(errno)),
                                "si", MessageIcon::Information, MessageButtons::Ok);
      // Marker and name are already in the buffer, so the section goes on with a count of 0. On
      // loading, an empty JPEG section makes the reader look in the library again.
      picture.clear();
    }
  } else if (!surface.Texture.Empty()) {
    picture = codecs::EncodeBmp(surface.Texture, 24);
  }
  if (picture.empty())
    CurrentHost().ShowMessage("Error occured while writting file.\rBackground texture file size is 0 KB ?", "Error",
                              MessageIcon::Error, MessageButtons::Ok);
  w.I32(static_cast<std::int32_t>(picture.size()));
  w.Bytes_(picture);
  w.Zeros(kLongSeparator);
}

// The preview: halved until it has at most 45000 pixels, sampled to the nearest pixel.
Bytes PreviewJpeg(const gdi::Bitmap& picture) {
  if (picture.Empty()) return {};
  int w = picture.Width(), h = picture.Height();
  // An 800 x 600 picture has 480000 pixels and is halved to 400 x 300 (120000), then to 200 x 150
  // (30000), where the loop stops. The tests against 1 keep a very long, thin picture from being
  // halved to a side of 0.
  while (static_cast<long long>(w) * h > 45000 && w > 1 && h > 1) {
    w /= 2;
    h /= 2;
  }
  gdi::Bitmap small(w, h);
  gdi::Canvas(small).StretchBlt(0, 0, w, h, picture, 0, 0, picture.Width(), picture.Height());
  return codecs::EncodeJpeg(small, 80);
}

// Failures get the file name put in front of their own text, so callers need not add it.
void Commit(const std::string& fileName, const Bytes& bytes) {
  try {
    WriteFileAtomically(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const Error& e) {
    throw Error(WriteErrorText(fileName) + "\r" + e.what());
  }
}

// ---------------------------------------------------------------- reading

// Sequential reads that are checked against the file's size before anything is allocated.
// A short read asks Retry/Cancel; Cancel aborts silently.
class Reader {
 public:
  explicit Reader(const std::string& fileName) : name_(fileName) {
    file_.reset(std::fopen(fileName.c_str(), "rb"));
    struct stat st;
    // A directory can be opened and queried without a system error, so the file type is tested
    // too. In that case errno may still be 0, and EISDIR supplies the message.
    if (!file_ || ::fstat(::fileno(file_.get()), &st) != 0 || !S_ISREG(st.st_mode))
      throw Error(ReadErrorText(fileName) + "\r" + std::strerror(errno ? errno : EISDIR));
    size_ = static_cast<std::uint64_t>(st.st_size);
  }

  // The size can drop below the position when the file shrinks while it is being read. Taking the
  // smaller value gives 0 then, where a plain unsigned subtraction would wrap to a huge number.
  std::uint64_t Remaining() const { return size_ - std::min(size_, position_); }

  // Asks Retry/Cancel until the file holds `n` more bytes; Cancel aborts silently.
  void Ensure(std::uint64_t n) {
    while (n > Remaining()) {
      // The file is shorter than its own counts say; no system call failed.
      MessageResult answer = CurrentHost().ShowMessage("Error occured while reading file.\rThe file ends early.",
                                                       "Error", MessageIcon::Error, MessageButtons::RetryCancel);
      if (answer != MessageResult::Retry) throw Abort();
      struct stat st;
      // The size is queried again after Retry, so the load can continue once the file has grown to
      // the needed length.
      if (::fstat(::fileno(file_.get()), &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }
  }

  // Either fills the whole target or leaves by an exception. The position advances only after a
  // complete read, so a failed attempt starts again from the same place.
  void Read(void* target, std::size_t n) {
    for (;;) {
      Ensure(n);
      if (std::fread(target, 1, n, file_.get()) == n) {
        position_ += n;
        return;
      }
      // The file shrank under us: count it as short and ask again.
      std::fseek(file_.get(), static_cast<long>(position_), SEEK_SET);
      struct stat st;
      if (::fstat(::fileno(file_.get()), &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
      // The size still promises enough bytes although the read failed. Declaring nothing left
      // makes the next Ensure ask the user; without this the loop would repeat the failing read
      // without end.
      if (n <= Remaining()) size_ = position_;
    }
  }
  // Counterpart of Writer::Raw: it overwrites the whole value, and its size must equal the size
  // that was written. The values are unchecked at this point, which is why VerifyRanges follows in
  // the load routines.
  template <class T>
  void Raw(T& value) {
    Read(&value, sizeof(T));
  }
  std::int32_t I32() {
    std::uint8_t b[4];
    Read(b, 4);
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // places does not fit a signed int.
    return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  }
  std::uint16_t U16() {
    std::uint8_t b[2];
    Read(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::uint8_t U8() {
    std::uint8_t b;
    Read(&b, 1);
    return b;
  }
  // Reads the bytes in pieces instead of seeking, so skipped stretches pass the same check for a
  // short file as real data. Their content is not looked at, unlike in Separator.
  void Skip(std::size_t n) {
    std::uint8_t buffer[128];
    while (n > 0) {
      std::size_t piece = std::min(n, sizeof buffer);
      Read(buffer, piece);
      n -= piece;
    }
  }
  // False when the separator holds a non-zero byte.
  bool Separator(std::size_t n) {
    // The buffer has room for the long separator, so n must not exceed 100.
    std::uint8_t buffer[kLongSeparator];
    Read(buffer, n);
    return std::all_of(buffer, buffer + n, [](std::uint8_t b) { return b == 0; });
  }
  // `count` bytes, after checking that the file holds them.
  Bytes Block(std::int64_t count) {
    if (count < 0) Ensure(std::numeric_limits<std::uint64_t>::max());  // never there: the short-read box
    Ensure(static_cast<std::uint64_t>(count));
    Bytes bytes(static_cast<std::size_t>(count));
    if (count > 0) Read(bytes.data(), bytes.size());
    return bytes;
  }
  // A point takes 8 bytes, two 32-bit numbers. The whole run is checked first, so a count of 65535
  // asks for 524280 bytes before the array is allocated.
  std::vector<GPoint> Points(std::size_t count) {
    Ensure(static_cast<std::uint64_t>(count) * 8);
    std::vector<GPoint> points(count);
    for (GPoint& p : points) {
      p.x = I32();
      p.y = I32();
    }
    return points;
  }
  const std::string& Name() const { return name_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string name_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

// A damaged document: the engine falls back to the default effect, then the error is shown.
[[noreturn]] void Damaged(TVuzuDO& e, const std::string& fileName, const std::string& detail = {}) {
  e.ResetEffect();
  throw Error(ReadErrorText(fileName) + detail);
}

void VerifySeparator(Reader& r, TVuzuDO& e, std::size_t n) {
  if (!r.Separator(n)) Damaged(e, r.Name());
}

// The groups just read must hold values of their ranges; one beyond makes the file as damaged
// as a broken separator, before any stage sees it.
void VerifyRanges(Reader& r, TVuzuDO& e, std::initializer_list<StoredGroup> groups) {
  for (StoredGroup group : groups)
    if (const ParameterInfo* bad = FirstOutOfRange(e, group))
      Damaged(e, r.Name(), "\rThe value of " + bad->name + " is out of range.");
}

// Relies on ReadGuideCounts having sized the guide arrays: their current sizes say how many points
// to read.
void ReadDeformPart(Reader& r, TVuzuDO& e, std::size_t separator) {
  for (int g = 0; g < GuideCount; ++g) {
    e.GuidePoints[g] = r.Points(e.GuidePoints[g].size());
    VerifySeparator(r, e, separator);
  }
  int countH = r.U8(), countV = r.U8();
  // The engine holds a fixed number of curve points; another count is a damaged file.
  if (countH != CharDeformHCount || countV != CharDeformVCount) Damaged(e, r.Name());
  e.CharDeformH = r.Points(CharDeformHCount);
  VerifySeparator(r, e, separator);
  e.CharDeformV = r.Points(CharDeformVCount);
  VerifySeparator(r, e, separator);
}

void ReadGuideCounts(Reader& r, TVuzuDO& e) {
  std::array<std::uint16_t, GuideCount> counts;
  for (auto& c : counts) c = r.U16();
  // Each count is checked against the file before its array is sized.
  std::uint64_t needed = 0;
  for (auto c : counts) needed += static_cast<std::uint64_t>(c) * 8;
  // The sum covers all guides together, so counts that fit one by one but not in total are caught
  // before the first array grows.
  r.Ensure(needed);
  for (int g = 0; g < GuideCount; ++g) e.GuidePoints[g].assign(counts[g], GPoint{});
}

// previousNames holds the texture names from before the load, indexed like the surfaces: 0 for the
// background, 1 for the text. They are needed here to delete an earlier temporary file.
void ReadTextureSection(Reader& r, TVuzuDO& e, const std::string previousNames[2]) {
  std::int32_t index = r.I32();
  if (index != 0 && index != 1) Damaged(e, r.Name());
  TSurface& surface = e.Surface(index);
  std::int32_t marker = r.I32();
  // The number after the index has two meanings: 1 announces a JPEG with name and count to follow,
  // and any other value is itself the byte count of a BMP. A 0 stands for a BMP section without a
  // picture.
  bool jpeg = marker == 1;
  std::int32_t count = marker;
  if (jpeg) {
    r.Skip(30);
    count = r.I32();
  }
  if (count == -1) throw Abort();
  Bytes picture = r.Block(count);
  try {
    if (jpeg && picture.empty() && files::FindLibraryJpeg(surface.TextureName.Str(), picture)) {
      // Saved while the library was missing: the stored name still says which texture it was.
      surface.Texture = codecs::DecodeJpeg(picture);
    } else if (jpeg) {
      std::string name = TempFileName("LW" + std::to_string(index) + ".jpg");
      const std::string& previous = previousNames[index];
      namespace fs = std::filesystem;
      // The old texture file is deleted only if it lies in the same folder as the new temporary
      // file and its name starts with the same two characters. A picture the user chose from
      // elsewhere stays untouched. A failed removal is ignored.
      if (!previous.empty() && fs::path(previous).parent_path() == fs::path(name).parent_path() &&
          FilePart(previous).substr(0, 2) == FilePart(name).substr(0, 2)) {
        std::error_code ec;
        fs::remove(previous, ec);
      }
      WriteFileAtomically(name, std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()));
      // Pointing the surface at the extracted file lets a later save copy the JPEG bytes from
      // there instead of encoding the bitmap.
      surface.TextureName = name;
      surface.Texture = picture.empty() ? gdi::Bitmap() : codecs::DecodeJpeg(picture);
    } else {
      // This name has neither a leading colon nor a .jpg extension, so WriteTextureSection takes
      // its BMP path and encodes the bitmap when the effect is saved again.
      surface.TextureName = "READFROMLWH";
      surface.Texture = picture.empty() ? gdi::Bitmap() : codecs::DecodeBmp(picture).Converted(gdi::PixelFormat::Bgr24);
    }
  } catch (const Error& error) {
    throw Error(ReadErrorText(r.Name()) + "\r" + error.what());
  }
  VerifySeparator(r, e, kLongSeparator);
}

// The stored profile has been checked (count 0..10, X 0..1100, Y 0..1000), so the results
// stay below 1100000 for X and 7353 for Y, which the profile table takes.
void RescaleOldProfile(TVuzuDO& e) {
  // Scales a profile so that its last X becomes 1000 and a Y of 136 becomes 1000. With X values 0,
  // 250 and 500 the result is 0, 500 and 1000; a Y of 68 becomes 500. Profiles whose last X is
  // already between 900 and 1100 stay as they are.
  TBevelGroup& b = e.Bevel;
  if (!e.BevelOn()) {
    b.BevelAddPixel = 0;
    return;
  }
  int last = b.BevelSegmentCount;
  std::int32_t lastX = b.BevelSegments[last].X;
  if (lastX >= 900 && lastX <= 1100) return;
  for (int i = 0; i <= last; ++i) {
    // The last point is scaled last, so each earlier point still sees its original X as the
    // reference. A reference of 0 returns in the first round, before anything has changed.
    std::int32_t reference = b.BevelSegments[last].X;
    if (reference == 0) return;  // nothing sensible to scale by
    b.BevelSegments[i].X = Round(b.BevelSegments[i].X * 1000.0 / reference);
    b.BevelSegments[i].Y = Round(b.BevelSegments[i].Y * 1000.0 / 136.0);
  }
}

}  // namespace

// The engine's undo of whole guide sets keeps them in this layer's partial effect file.
const bool guideSetFileLent = [] {
  // Registration happens while the program initialises its globals; the variable exists only to
  // give this call a place to run.
  SetGuideSetFile({[](TVuzuDO& e, const std::string& name) { SavePartialEffectFile(e, name, PartialDeform); },
                   [](TVuzuDO& e, const std::string& name) { LoadPartialEffectFile(e, name, PartialDeform); }});
  return true;
}();

void SaveEffectDocument(TVuzuDO& e, const std::string& fileName, const gdi::Bitmap& picture) {
  ClearReservedAreas(e);
  Writer w;
  w.Name("LWH\x01\x01\x03\x01LetterWhirl effect document\r\n", 100);
  // Text longer than the field is cut, and text that fills it exactly has no terminating zero. The
  // loader therefore limits its length search to the field width.
  w.Name(e.Text, kTextField);
  w.U8(e.WmfMode);
  w.U16(static_cast<std::uint16_t>(e.OutlineInner));
  w.Raw(e.Print);
  w.I32(0);  // preview offset, patched below
  w.I32(e.HochTief);
  w.I32(e.HochTiefSeed);
  w.I32(e.Kipp);
  w.I32(e.KippSeed);
  w.I32(picture.Width());
  w.I32(picture.Height());
  w.U16(e.TextFormat);
  w.Raw(e.LogFont);
  w.I32(e.HorizontalSpace);
  w.I32(e.VerticalSpace);
  w.Zeros(kSeparator);
  // The text surface, index 1, comes before the background, index 0. The texture sections further
  // down use the opposite order, and the loader mirrors both.
  w.Raw(e.TextSurface.Fields());
  w.Zeros(kSeparator);
  w.Raw(e.BGSurface.Fields());
  w.Zeros(kSeparator);
  w.Raw(e.Shadow);
  w.Zeros(kSeparator);
  w.Raw(e.Bevel);
  w.Zeros(kSeparator);
  w.Raw(e.Outline);
  w.Zeros(kSeparator);
  w.Raw(e.Frame);
  w.Zeros(kSeparator);
  w.I32(e.GuideStyle);
  w.Zeros(kSeparator);
  w.Raw(e.Imprint);
  w.Zeros(kSeparator);
  e.BevelDirty = 1;
  w.Raw(e.Handles);
  w.Zeros(kSeparator);
  WriteGuideCounts(w, e);
  WriteDeformPart(w, e, kLongSeparator);
  for (int index : {0, 1})
    if (e.Surface(index).Kind == 0) WriteTextureSection(w, e, index);
  if (e.Imprint.ImprintOn) {
    // A missing pattern is written as a count of 0, since the loader expects this section whenever
    // ImprintOn is set.
    Bytes pattern = e.ImprintBitmap.Empty() ? Bytes() : codecs::EncodeBmp(e.ImprintBitmap, 1);
    w.I32(static_cast<std::int32_t>(pattern.size()));
    w.Bytes_(pattern);
    w.Zeros(kLongSeparator);
  }
  if (e.WmfMode) {
    Bytes metafile;
    if (!codecs::LoadFileBytes(e.WmfFileName, metafile))
      throw Error(ReadErrorText(e.WmfFileName) + "\r" + std::strerror(errno ? errno : ENOENT));
    w.I32(static_cast<std::int32_t>(metafile.size()));
    w.Name(FilePart(e.WmfFileName).substr(0, 49), 50);  // always zero-terminated
    w.I32(e.TextWidth);
    w.I32(e.TextHeight);
    w.Bytes_(metafile);
    w.Zeros(kLongSeparator);
  }
  Bytes preview = PreviewJpeg(picture);
  // The offset field starts at byte 580: 100 for the header, 449 for the text, 1 for WmfMode, 2
  // for OutlineInner and 28 for the print record. Its value is known only now, when everything
  // before the preview is in the buffer. ReadStoredPreview uses the same position, so a change to
  // any of these fields must be made there as well.
  codecs::PatchU32(w.out, 580, static_cast<std::uint32_t>(w.out.size()));
  w.I32(static_cast<std::int32_t>(preview.size()));
  w.Bytes_(preview);
  w.I32(static_cast<std::int32_t>(preview.size()));
  w.Zeros(kLongSeparator);
  Commit(fileName, w.out);
}

void LoadEffectDocument(TVuzuDO& e, const std::string& fileName, ImageSize& imageSize) {
  Reader r(fileName);
  e.DiscardCaches();
  char header[100];
  r.Read(header, sizeof header);
  // The check comes before any stored field is taken over, so choosing a foreign file leaves the
  // effect's settings as they were.
  if (std::memcmp(header, "LWH", 3) != 0) throw Error(Quoted(fileName) + " is not a LetterWhirl file!");
  char text[kTextField];
  r.Read(text, sizeof text);
  e.WmfMode = r.U8();
  e.OutlineInner = static_cast<std::int16_t>(r.U16());
  r.Raw(e.Print);
  if (e.Print.PrintWidth == 0 && e.Print.PrintHeight == 0) e.Print.PrintOptions = 3;
  // Skips the preview offset. Loading runs straight through the file and ends before the preview,
  // so it has no use for it.
  r.Skip(4);
  e.HochTief = r.I32();
  e.HochTiefSeed = r.I32();
  e.Kipp = r.I32();
  e.KippSeed = r.I32();
  e.Text.assign(text, strnlen(text, kTextField));
  // Sizes outside what an image can have leave that dimension unchanged.
  std::int32_t width = r.I32(), height = r.I32();
  if (width > 0 && width < 10000) imageSize.width = width;
  if (height > 0 && height < 10000) imageSize.height = height;
  e.TextFormat = r.U16();
  r.Raw(e.LogFont);
  e.HorizontalSpace = r.I32();
  e.VerticalSpace = r.I32();
  VerifySeparator(r, e, kSeparator);
  VerifyRanges(r, e, {StoredGroup::Text, StoredGroup::Print});

  // The names must be copied now, because the raw surface records read next overwrite them.
  std::string previousNames[2] = {e.BGSurface.TextureName.Str(), e.TextSurface.TextureName.Str()};
  for (int index : {1, 0}) {
    TSurface& surface = e.Surface(index);
    // Dropping the old picture here matters for a surface whose Kind is not 0: no texture section
    // follows that would replace it.
    surface.Texture = gdi::Bitmap();
    r.Raw(surface.Fields());
    // Between the records the separators are passed over without a test for zeros; here the range
    // check after each record is what detects damaged data.
    r.Skip(kSeparator);
    VerifyRanges(r, e, {index == 0 ? StoredGroup::BGSurface : StoredGroup::TextSurface});
  }
  r.Raw(e.Shadow);
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::Shadow});
  r.Raw(e.Bevel);
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::Bevel});
  r.Raw(e.Outline);
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::Outline});
  r.Raw(e.Frame);
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::Frame});
  e.GuideStyle = r.I32();
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::GuideStyle});
  r.Raw(e.Imprint);
  r.Skip(kSeparator);
  VerifyRanges(r, e, {StoredGroup::Imprint});
  // Starts with an empty pattern, so a document without an imprint, or with a stored count of 0,
  // does not keep the previous one.
  e.ImprintBitmap = gdi::Bitmap(0, 0, gdi::PixelFormat::Mono1);
  e.BevelDirty = 1;
  r.Raw(e.Handles);
  r.Skip(kSeparator);
  ReadGuideCounts(r, e);
  ReadDeformPart(r, e, kLongSeparator);
  VerifyRanges(r, e, {StoredGroup::Guides});

  // The Kind just loaded decides whether a section is present, so the surface records must have
  // been read before this point.
  for (int index : {0, 1})
    if (e.Surface(index).Kind == 0) ReadTextureSection(r, e, previousNames);
  if (e.Imprint.ImprintOn) {
    Bytes pattern = r.Block(r.I32());
    try {
      if (!pattern.empty()) e.ImprintBitmap = codecs::DecodeBmp(pattern).Converted(gdi::PixelFormat::Mono1);
    } catch (const Error& error) {
      throw Error(ReadErrorText(fileName) + "\r" + error.what());
    }
    VerifySeparator(r, e, kLongSeparator);
  }
  if (e.WmfMode) {
    std::int32_t count = r.I32();
    r.Skip(50);
    e.TextWidth = r.I32();
    e.TextHeight = r.I32();
    VerifyRanges(r, e, {StoredGroup::Metafile});
    // The data is read completely before the old copy is removed, so a file that ends early does
    // not cost the effect its current metafile.
    Bytes metafile = r.Block(count);
    std::error_code ec;
    // Only a copy made by the program is deleted; a metafile the user opened directly stays on
    // disk.
    if (IsMetafileCopy(e.WmfFileName)) std::filesystem::remove(e.WmfFileName, ec);
    e.WmfFileName = NewMetafileCopyName();
    WriteFileAtomically(e.WmfFileName, std::string_view(reinterpret_cast<const char*>(metafile.data()), metafile.size()));
    VerifySeparator(r, e, kLongSeparator);
  }
  // Runs after the bevel's range check, whose limits keep the segment index and the scaled results
  // within bounds. Loading a partial bevel file does not rescale.
  RescaleOldProfile(e);
}

// Reads just the first 584 bytes and the preview, and reports the outcome in the status instead of
// showing boxes. A file that cannot be opened keeps the status a new StoredPreview starts with.
// When the preview is larger than maxBytes, the status is Found and count gives its size, but jpeg
// stays empty.
StoredPreview ReadStoredPreview(const std::string& fileName, std::uint32_t maxBytes) {
  StoredPreview preview;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
  struct stat st;
  if (!file || ::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return preview;
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  auto readAt = [&](std::uint64_t at, void* to, std::size_t n) {
    return ::fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(to, 1, n, file.get()) == n;
  };
  auto le32 = [](const std::uint8_t* b) {
    return static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<std::uint32_t>(b[3]) << 24;
  };
  std::uint8_t head[584];
  if (size < sizeof head) {
    preview.status = StoredPreview::NotDocument;
    return preview;
  }
  if (!readAt(0, head, sizeof head)) return preview;
  if (std::memcmp(head, "LWH", 3) != 0) {
    preview.status = StoredPreview::NotDocument;
    return preview;
  }
  // Damaged is the assumption until both the offset and the count have proved to lie within the
  // file.
  preview.status = StoredPreview::Damaged;
  // Held in 64 bits so the sums below cannot wrap: an offset of 4294967295 plus 4 gives 4294967299
  // and fails the size test, where 32 bits would give 3.
  const std::uint64_t offset = le32(head + 580);
  std::uint8_t count[4];
  if (offset + 4 > size) return preview;
  if (!readAt(offset, count, 4)) {
    preview.status = StoredPreview::Unreadable;
    return preview;
  }
  const std::uint32_t n = le32(count);
  if (offset + 4 + n > size) return preview;
  preview.status = StoredPreview::Found;
  preview.count = n;
  if (n > maxBytes) return preview;
  preview.jpeg.resize(static_cast<std::size_t>(n));
  if (!readAt(offset + 4, preview.jpeg.data(), preview.jpeg.size())) {
    preview.jpeg.clear();
    preview.status = StoredPreview::Unreadable;
  }
  return preview;
}

std::string ReadDocumentPreview(const std::string& fileName) { return ReadStoredPreview(fileName).jpeg; }

// Partial files have no header and no mark of their kind, so the caller must load a file with the
// same kind it was saved with.
void SavePartialEffectFile(TVuzuDO& e, const std::string& fileName, int kind) {
  Writer w;
  switch (kind) {
    case PartialDeform:
      w.Raw(e.Handles);
      w.Zeros(kSeparator);
      WriteGuideCounts(w, e);
      WriteDeformPart(w, e, kSeparator);
      break;
    case PartialBevel:
      ClearReservedAreas(e);
      w.Raw(e.Bevel);
      break;
    case PartialColor:
      for (TSurface* s : {&e.TextSurface, &e.BGSurface}) {
        w.U8(s->Kind);
        w.I32(static_cast<std::int32_t>(s->Color));
        // Of each surface only kind, colour and the gradient block are stored. Loading such a file
        // leaves the other fields, such as the texture name, as they are.
        const auto* record = reinterpret_cast<const std::uint8_t*>(&s->Fields());
        w.Bytes_(ByteView(record + kGradientOffset, kGradientBytes));
      }
      break;
    case PartialShadow:
      ClearReservedAreas(e);
      w.Raw(e.Shadow);
      break;
    case PartialOutline:
      ClearReservedAreas(e);
      w.Raw(e.Outline);
      w.U16(static_cast<std::uint16_t>(e.OutlineInner));
      break;
    default:
      throw Error("Unknown partial effect kind " + std::to_string(kind));
  }
  // The closing zeros are not read back by LoadPartialEffectFile.
  w.Zeros(kLongSeparator);
  Commit(fileName, w.out);
}

void LoadPartialEffectFile(TVuzuDO& e, const std::string& fileName, int kind) {
  // An unknown kind is refused before the file is opened, so the switch below needs no default
  // case.
  if (kind < PartialDeform || kind > PartialOutline) throw Error("Unknown partial effect kind " + std::to_string(kind));
  Reader r(fileName);
  switch (kind) {
    case PartialDeform:
      r.Raw(e.Handles);
      r.Skip(kSeparator);
      ReadGuideCounts(r, e);
      ReadDeformPart(r, e, kSeparator);
      VerifyRanges(r, e, {StoredGroup::Guides});
      // Caches are dropped after the new guides have passed their check, because whatever was
      // computed from the old points no longer fits.
      e.DiscardCaches();
      break;
    case PartialBevel:
      r.Raw(e.Bevel);
      VerifyRanges(r, e, {StoredGroup::Bevel});
      e.BevelDirty = 1;
      break;
    case PartialColor:
      for (TSurface* s : {&e.TextSurface, &e.BGSurface}) {
        s->Kind = r.U8();
        s->Color = static_cast<TColor>(r.I32());
        r.Read(reinterpret_cast<std::uint8_t*>(&s->Fields()) + kGradientOffset, kGradientBytes);
      }
      VerifyRanges(r, e, {StoredGroup::TextSurface, StoredGroup::BGSurface});
      break;
    case PartialShadow:
      r.Raw(e.Shadow);
      VerifyRanges(r, e, {StoredGroup::Shadow});
      // The mask was made for the previous shadow settings and has to be built again.
      e.DiscardShadowMask();
      break;
    case PartialOutline:
      r.Raw(e.Outline);
      e.OutlineInner = static_cast<std::int16_t>(r.U16());
      VerifyRanges(r, e, {StoredGroup::Outline});
      break;
  }
}

}  // namespace lwhirl
