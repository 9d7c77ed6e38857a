/*
 * Loads one list item's picture and drops the item from the list when that fails, so positions
 * after it move down by one.
 */
#include "styles/list_pictures.h"

#include <filesystem>

#include "base/error.h"
#include "tools/host.h"
#include "whirllib/resource_library.h"

namespace lwhirl::styles {

bool LoadListTexture(std::vector<std::string>& list, gdi::Bitmap& bitmap, ShortString& name, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return false;
  // A copy, since the status text still needs the string after erase has removed it from the list.
  const std::string item = list[position];
  name.Assign(item);
  try {
    whirllib::LoadListPicture(item, bitmap);
  } catch (const Error&) {
    list.erase(list.begin() + position);
    CurrentHost().SetStatusText("Wrong file: " + std::filesystem::path(item).filename().string());
    throw;
  }
  return true;
}

}  // namespace lwhirl::styles
