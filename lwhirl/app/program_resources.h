#pragma once
// What a program entry calls before anything else: the resource library opened on the linked
// libwhirllib.so, with the program's own pictures for what the library leaves to them (the
// "ErrorBitmap" of a "*" item while the library is missing). Programs that include this link
// the CMake target whirllib_linked.
#include <string_view>

#include "app/app_pictures.h"
#include "base/text_case.h"
#include "whirllib/linked_resources.h"

namespace lwhirl {

inline void OpenProgramResources() {
  // Resource names match in any case, "ErrorBitmap" and "ERRORBITMAP" alike.
  whirllib::OpenResourceLibrary(&whirllib::LinkedWhirllib(), [](std::string_view name) {
    for (const AppPicture& picture : AppPictures())
      if (EqualsNoCase(picture.name, name)) return picture.png;
    return std::string_view();
  });
}

}  // namespace lwhirl
