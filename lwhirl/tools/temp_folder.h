#pragma once
#include <string>

namespace lwhirl {

// The program's own temporary folder, $TMPDIR/lwhirl-<uid>/ (mode 0700), created when
// missing; the path ends with a slash. Throws lwhirl::Error when the folder exists but is not
// a private folder of this user, so no one else can plant files in it.
std::string TempFolder();

}  // namespace lwhirl
