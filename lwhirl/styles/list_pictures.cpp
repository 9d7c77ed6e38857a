#include "styles/list_pictures.h"

#include <filesystem>

#include "base/error.h"
#include "files/picture_import.h"
#include "styles/library_client.h"
#include "tools/host.h"

namespace lwhirl::styles {

namespace {

std::string ReadErrorText(const std::string& path) { return "Error occured while reading file.\r" + path; }

}  // namespace

bool LoadListTexture(std::vector<std::string>& list, gdi::Bitmap& bitmap, ShortString& name, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return false;
  const std::string item = list[position];
  name.Assign(item);
  try {
    if (!item.empty() && (item[0] == ':' || item[0] == '*')) {
      gdi::Bitmap picture;
      if (LoadLibraryPicture(item[0], item.substr(1), picture) && picture.Empty()) throw Error(ReadErrorText(item));
      bitmap = std::move(picture);
    } else {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(item, ec)) throw Error(ReadErrorText(item));
      gdi::Bitmap picture;
      files::ImportPicture(picture, item);
      if (picture.Empty()) throw Error(ReadErrorText(item));
      bitmap = std::move(picture);
    }
  } catch (const Error&) {
    list.erase(list.begin() + position);
    CurrentHost().SetStatusText("Wrong file: " + std::filesystem::path(item).filename().string());
    throw;
  }
  return true;
}

}  // namespace lwhirl::styles
