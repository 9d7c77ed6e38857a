// The client: where the handle comes from, the lists' item strings and the pictures they
// name, and every path of a missing library.
#include "whirllib/resource_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../tools/recording_host.h"
#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "library_fixture.h"
#include "styles/list_pictures.h"
#include "whirllib/pak.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;
namespace fs = std::filesystem;

namespace {

struct StatusHost : RecordingHost {
  std::string status;
  void SetStatusText(const std::string& text) override { status = text; }
};

class ResourceLibraryTest : public LinkedLibraryTest {
 protected:
  // A small library in the folder form: two textures, one imprint of each kind.
  std::string MakeFolder() {
    fs::create_directories(dir / "lib" / "JPG");
    fs::create_directories(dir / "lib" / "BITMAP");
    gdi::Bitmap red(8, 8);
    red.Fill(gdi::Rgb(200, 20, 20));
    codecs::WriteJpeg((dir / "lib" / "JPG" / "JPG_01.jpg").string(), red, 90);
    codecs::WriteJpeg((dir / "lib" / "JPG" / "JPG_02.jpg").string(), gdi::Bitmap(4, 4), 90);
    codecs::WriteBmp((dir / "lib" / "BITMAP" / "IMPRINTX_01.bmp").string(), gdi::Bitmap(4, 4, gdi::PixelFormat::Mono1), 1);
    codecs::WriteBmp((dir / "lib" / "BITMAP" / "IMPRINT_01.bmp").string(), gdi::Bitmap(2, 2, gdi::PixelFormat::Mono1), 1);
    return (dir / "lib").string();
  }
};

TEST_F(ResourceLibraryTest, ListItemsNameTheLibrarysPictures) {
  const auto textures = TextureItems();
  ASSERT_EQ(static_cast<int>(textures.size()), TextureCount());
  EXPECT_EQ(textures.front(), ":JPG_01");
  EXPECT_EQ(textures[7], ":JPG_08");
  const auto imprints = ImprintItems();
  ASSERT_EQ(static_cast<int>(imprints.size()), ExtendedImprintCount() + ImprintCount());
  EXPECT_EQ(imprints.front(), "*IMPRINTX_01");
  EXPECT_EQ(imprints[static_cast<std::size_t>(ExtendedImprintCount())], "*IMPRINT_01");
  EXPECT_EQ(imprints.back(), "*" + NumberedName("IMPRINT_", ImprintCount()));
  const auto simple = SimpleListItems();
  ASSERT_EQ(simple.size(), textures.size() + 15);
  EXPECT_EQ(simple[textures.size()], "*FARBVERL_01");
  EXPECT_EQ(simple.back(), "*FARBVERL_15");
  // Every item string of every list loads.
  for (const auto* list : {&textures, &imprints, &simple})
    for (const std::string& item : *list) {
      gdi::Bitmap b;
      EXPECT_NO_THROW(LoadListPicture(item, b)) << item;
      EXPECT_FALSE(b.Empty()) << item;
    }
}

TEST_F(ResourceLibraryTest, LoadListTextureStoresTheItemAndDropsWhatCannotBeRead) {
  StatusHost host;
  const std::string file = Path("wall.bmp");
  codecs::WriteBmp(file, gdi::Bitmap(30, 30), 24);
  std::vector<std::string> items = {":JPG_37", file, Path("gone.png"), ":JPG_999"};
  gdi::Bitmap picture(3, 3);
  ShortString name;
  ASSERT_TRUE(styles::LoadListTexture(items, picture, name, 0));
  EXPECT_EQ(name.Str(), ":JPG_37");
  EXPECT_EQ(picture.Width(), 256);
  ASSERT_TRUE(styles::LoadListTexture(items, picture, name, 1));
  EXPECT_EQ(name.Str(), file);
  EXPECT_EQ(picture.Width(), 30);
  // Past the end: false, nothing changed.
  EXPECT_FALSE(styles::LoadListTexture(items, picture, name, 4));
  EXPECT_FALSE(styles::LoadListTexture(items, picture, name, -1));
  EXPECT_EQ(picture.Width(), 30);
  EXPECT_EQ(items.size(), 4u);
  // A file that is gone: the entry leaves the list, the status line names it, the error goes on.
  try {
    styles::LoadListTexture(items, picture, name, 2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Error occured while reading file.\r" + Path("gone.png"));
  }
  EXPECT_EQ(host.status, "Wrong file: gone.png");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(picture.Width(), 30) << "a failed load leaves the picture";
  // A library texture the library does not have fails the same way.
  EXPECT_THROW(styles::LoadListTexture(items, picture, name, 2), Error);
  EXPECT_EQ(host.status, "Wrong file: :JPG_999");
  EXPECT_EQ(items.size(), 2u);
}

TEST_F(ResourceLibraryTest, WithoutALibraryNothingLoadsFromItAndBitmapsBecomeTheErrorBitmap) {
  StatusHost host;
  ::setenv("LWHIRL_WHIRLLIB", Path("no-such-folder").c_str(), 1);
  OpenProgramResources();
  EXPECT_LT(DllHandle(), 32u);
  EXPECT_FALSE(LibraryLoaded());
  EXPECT_EQ(TextureCount(), 0);
  EXPECT_TRUE(TextureItems().empty());
  EXPECT_TRUE(ImprintItems().empty());
  EXPECT_EQ(SimpleListItems().size(), 15u);
  EXPECT_FALSE(FindResource(ResourceType::Jpeg, "JPG_01"));
  // Nothing loads from it: a texture gives an empty picture, a bitmap the program's own.
  gdi::Bitmap b(5, 5);
  LoadListPicture(":JPG_01", b);
  EXPECT_TRUE(b.Empty());
  LoadListPicture("*IMPRINT_01", b);
  EXPECT_EQ(b, LoadProgramBitmap("ErrorBitmap"));
  LoadListPicture("*FARBVERL_03", b);
  EXPECT_EQ(b, LoadProgramBitmap("errorbitmap"));
  // A program that hands over nothing has no library and no pictures of its own.
  ::unsetenv("LWHIRL_WHIRLLIB");
  OpenResourceLibrary(nullptr);
  EXPECT_EQ(DllHandle(), 0u);
  EXPECT_FALSE(HasProgramBitmap("ErrorBitmap"));
  LoadListPicture("*IMPRINT_01", b);
  EXPECT_TRUE(b.Empty());
}

TEST_F(ResourceLibraryTest, LwhirlWhirllibNamesAFolderOrAPackInsteadOfTheLinkedLibrary) {
  const std::string folder = MakeFolder();
  ::setenv("LWHIRL_WHIRLLIB", folder.c_str(), 1);
  OpenProgramResources();
  ASSERT_TRUE(LibraryLoaded());
  EXPECT_EQ(MaxTextureFromDll(), 2u);
  EXPECT_EQ(MaxImprintFromDll(), (1u << 16) | 1u);
  gdi::Bitmap b;
  LoadListPicture(":jpg_01", b);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_NEAR(gdi::RValue(b.GetPixel(3, 3)), 200, 8);
  LoadListPicture("*Imprint_01", b);
  EXPECT_EQ(b.Format(), gdi::PixelFormat::Mono1);
  EXPECT_THROW(LoadListPicture(":JPG_08", b), Error) << "not the linked library's textures";

  // The same pictures as a pack file.
  PakBuilder builder;
  builder.Add(ResourceType::Jpeg, "JPG_01", std::vector<std::uint8_t>(FindResource(ResourceType::Jpeg, "JPG_01")->begin(),
                                                                    FindResource(ResourceType::Jpeg, "JPG_01")->end()));
  const auto pak = builder.Build();
  std::ofstream(Path("small.pak"), std::ios::binary).write(reinterpret_cast<const char*>(pak.data()), pak.size());
  ::setenv("LWHIRL_WHIRLLIB", Path("small.pak").c_str(), 1);
  OpenProgramResources();
  ASSERT_TRUE(LibraryLoaded());
  EXPECT_EQ(TextureCount(), 1);
  EXPECT_EQ(ImprintCount(), 0);
  // A file that is no pack is a missing library.
  std::ofstream(Path("junk.pak")) << "junk";
  ::setenv("LWHIRL_WHIRLLIB", Path("junk.pak").c_str(), 1);
  OpenProgramResources();
  EXPECT_FALSE(LibraryLoaded());
}

}  // namespace
