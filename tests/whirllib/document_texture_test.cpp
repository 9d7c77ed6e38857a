// Library textures in effect documents: saved with the library's JPEG, read back to the same
// picture, and the paths of a missing library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../tools/recording_host.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "files/document.h"
#include "files/library_textures.h"
#include "library_fixture.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;
namespace fs = std::filesystem;

namespace {

// Renders an effect whose text uses a library JPEG and whose background uses a JPEG written to the
// test's own folder, then saves it, loads it into a second object and compares textures and
// pictures. Texture fills the effect and Render makes the reference picture, which is also handed
// to the save. The first test checks a save with the library at hand. The second saves with the
// library's JPEG out of reach, then reopens the library before loading, so that the stored name
// can be resolved.
class DocumentTextureTest : public LinkedLibraryTest {
 protected:
  // Text in library texture :JPG_08, background in a JPEG file of our own.
  void Texture(TVuzuDO& e) {
    e.Text = "Tex";
    e.LogFont.lfHeight = 60;
    e.TextSurface.Kind = 0;
    e.TextSurface.TextureName = ":JPG_08";
    e.TextSurface.Texture = LoadResourceJpeg("JPG_08");
    gdi::Bitmap stripes(24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) stripes.SetPixel(x, y, (x / 4) % 2 ? gdi::Rgb(30, 60, 200) : gdi::Rgb(240, 230, 90));
    background = Path("stripes.jpg");
    codecs::WriteJpeg(background, stripes, 92);
    e.BGSurface.Kind = 0;
    e.BGSurface.TextureName = background;
    // Read back rather than copied from stripes: JPEG is lossy, so the texture must hold the
    // decoded pixels for a later load of the same file to compare equal.
    e.BGSurface.Texture = codecs::ReadJpeg(background);
  }
  // The second render: the first places the automatic guide lines, and a document stores
  // them placed.
  static gdi::Bitmap Render(TVuzuDO& e) {
    gdi::Bitmap picture(160, 80);
    gdi::Canvas canvas(picture);
    EXPECT_TRUE(e.RecalcAndRender(canvas, false));
    EXPECT_TRUE(e.RecalcAndRender(canvas, false));
    return picture;
  }
  static bool Holds(const codecs::Bytes& file, std::span<const std::uint8_t> part) {
    // An empty part is found at the start of a non-empty file, so a match means something only for
    // a part that has bytes.
    return std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
  }
  std::string background;
};

TEST_F(DocumentTextureTest, LibraryAndFileTexturesRoundTripToTheSamePicture) {
  RecordingHost host;
  TVuzuDO e({0, 0, 160, 80});
  Texture(e);
  const gdi::Bitmap before = Render(e);
  SaveEffectDocument(e, Path("t.lwh"), before);
  EXPECT_TRUE(host.messages.empty());
  codecs::Bytes file;
  ASSERT_TRUE(codecs::LoadFileBytes(Path("t.lwh"), file));
  EXPECT_TRUE(Holds(file, *FindResource(ResourceType::Jpeg, "JPG_08"))) << "the library's JPEG, byte for byte";

  TVuzuDO loaded({0, 0, 160, 80});
  ImageSize size;
  LoadEffectDocument(loaded, Path("t.lwh"), size);
  EXPECT_EQ(loaded.TextSurface.Texture, e.TextSurface.Texture);
  EXPECT_EQ(loaded.BGSurface.Texture, e.BGSurface.Texture);
  EXPECT_EQ(Render(loaded), before);
  fs::remove(loaded.TextSurface.TextureName.Str());
  fs::remove(loaded.BGSurface.TextureName.Str());
}

TEST_F(DocumentTextureTest, WithoutTheLibraryTheSectionStaysEmptyAndTheNameStillResolvesLater) {
  RecordingHost host;
  TVuzuDO e({0, 0, 160, 80});
  Texture(e);
  // The effect keeps its decoded textures in memory, so this picture and the comparisons at the
  // end do not depend on the library being taken away below.
  const gdi::Bitmap before = Render(e);
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "library missing" : "nothing lent");
    host.messages.clear();
    if (registered) {
      ::setenv("LWHIRL_WHIRLLIB", Path("nothing-here").c_str(), 1);
      OpenProgramResources();
      ASSERT_FALSE(LibraryLoaded());
    } else {
      files::SetLibraryJpegLookup(nullptr);
    }
    // Both passes write the same path, so the load further down reads what the last pass, with the
    // library missing, saved.
    SaveEffectDocument(e, Path("old.lwh"), before);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "The texture \":JPG_08\" is not available");
    EXPECT_EQ(host.messages[1].text, "Error occured while writting file.\rBackground texture file size is 0 KB ?");
  }
  // Read again where the library is at hand: the stored name says which texture it was.
  ::unsetenv("LWHIRL_WHIRLLIB");
  OpenProgramResources();
  TVuzuDO loaded({0, 0, 160, 80});
  ImageSize size;
  LoadEffectDocument(loaded, Path("old.lwh"), size);
  EXPECT_EQ(loaded.TextSurface.TextureName.Str(), ":JPG_08");
  EXPECT_EQ(loaded.TextSurface.Texture, e.TextSurface.Texture);
  EXPECT_EQ(Render(loaded), before);
  // Only the background name is a file here; the text texture kept its library name.
  fs::remove(loaded.BGSurface.TextureName.Str());
}

}  // namespace
