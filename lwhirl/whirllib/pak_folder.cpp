#include "whirllib/pak_folder.h"

#include <filesystem>

#include "base/error.h"
#include "base/text_case.h"
#include "codecs/byte_io.h"

namespace lwhirl::whirllib {

namespace fs = std::filesystem;

namespace {

bool TypeOf(const fs::path& file, ResourceType& type) {
  const std::string ext = LowerCase(file.extension().string());
  if (ext == ".bmp") {
    type = ResourceType::Bitmap;
    return true;
  }
  if (ext == ".jpg" || ext == ".jpeg") {
    type = ResourceType::Jpeg;
    return true;
  }
  return false;
}

void AddFile(PakBuilder& builder, const fs::path& file, ResourceType type) {
  codecs::Bytes bytes;
  if (!codecs::LoadFileBytes(file.string(), bytes, kPakMaxResourceBytes))
    throw Error("Cannot read the picture \"" + file.string() + "\"");
  builder.Add(type, file.stem().string(), std::move(bytes));
}

void AddFolder(PakBuilder& builder, const fs::path& folder, ResourceType type) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    ResourceType fileType;
    if (it->is_regular_file(ec) && TypeOf(it->path(), fileType) && fileType == type) AddFile(builder, it->path(), type);
  }
  if (ec) throw Error("Cannot list the folder \"" + folder.string() + "\": " + ec.message());
}

}  // namespace

void AddPictures(PakBuilder& builder, const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) {
    AddFolder(builder, p / "BITMAP", ResourceType::Bitmap);
    AddFolder(builder, p / "JPG", ResourceType::Jpeg);
    return;
  }
  ResourceType type;
  if (!fs::is_regular_file(p, ec)) throw Error("\"" + path + "\" is neither a picture nor a folder of pictures");
  if (!TypeOf(p, type)) throw Error("\"" + path + "\" is not a .bmp or .jpg picture");
  AddFile(builder, p, type);
}

}  // namespace lwhirl::whirllib
