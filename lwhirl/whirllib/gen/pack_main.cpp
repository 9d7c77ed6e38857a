// whirllib-pack: puts pictures into one pack (pak.h) at build time.
//
//   whirllib-pack -o OUT.pak INPUT...
//
// An INPUT is a folder in the library's folder form (BITMAP/*.bmp, JPG/*.jpg), one picture
// file, or @LIST, a text file naming further inputs one a line. The pack is rewritten only
// when its bytes change.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "codecs/byte_io.h"
#include "tools/atomic_file.h"
#include "whirllib/pak.h"
#include "whirllib/pak_folder.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

void AddInput(PakBuilder& builder, const std::string& input) {
  if (input.empty() || input[0] != '@') {
    AddPictures(builder, input);
    return;
  }
  std::ifstream list(input.substr(1));
  if (!list) throw Error("Cannot read the list \"" + input.substr(1) + "\"");
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) AddInput(builder, line);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3 || args[0] != "-o") {
    std::fprintf(stderr, "usage: whirllib-pack -o OUT.pak FOLDER|PICTURE|@LIST...\n");
    return 2;
  }
  try {
    PakBuilder builder;
    for (std::size_t i = 2; i < args.size(); ++i) AddInput(builder, args[i]);
    const std::vector<std::uint8_t> pack = builder.Build();
    codecs::Bytes old;
    if (!codecs::LoadFileBytes(args[1], old) || old != pack)
      WriteFileAtomically(args[1], std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whirllib-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
