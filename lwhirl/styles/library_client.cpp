#include "styles/library_client.h"

namespace lwhirl::styles {

// Until the library is linked in, the lists keep the library's layout (60 textures, 4
// extended and 20 ordinary imprints) and every picture of it is absent: surfaces then show
// their plain colour and imprints cut nothing, as the engine does for a missing picture.
LibraryInfo QueryLibrary() { return {false, 60, 4, 20}; }

bool LoadLibraryPicture(char /*kind*/, const std::string& /*name*/, gdi::Bitmap& /*picture*/) { return false; }

}  // namespace lwhirl::styles
