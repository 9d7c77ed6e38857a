// Every resource the program names is in the library, decodes, and is of its declared kind.
#include <gtest/gtest.h>

#include <functional>

#include "library_fixture.h"
#include "styles/builtin_styles.h"
#include "styles/list_layout.h"
#include "whirllib/gradient_presets.h"
#include "whirllib/whirllib.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

struct Row {
  const char* name;  // a numbered run when it ends in "_", else one resource
  ResourceType type;
  std::function<int()> count;
  gdi::PixelFormat format;
  int width, height;  // 0: any
};

const Row kManifest[] = {
    {"JPG_", ResourceType::Jpeg, TextureCount, gdi::PixelFormat::Bgr24, 256, 256},
    {"IMPRINTX_", ResourceType::Bitmap, ExtendedImprintCount, gdi::PixelFormat::Mono1, 0, 0},
    {"IMPRINT_", ResourceType::Bitmap, ImprintCount, gdi::PixelFormat::Mono1, 0, 0},
    {"FARBVERL_", ResourceType::Bitmap, [] { return kGradientPresetCount; }, gdi::PixelFormat::Bgr24, kSwatchWidth,
     kSwatchHeight},
    {"ColorMap", ResourceType::Bitmap, [] { return 1; }, gdi::PixelFormat::Bgr24, 360, 126},
};

using ManifestTest = LinkedLibraryTest;

TEST_F(ManifestTest, EveryNamedResourceResolvesDecodesAndHasItsKind) {
  for (const Row& row : kManifest) {
    const std::string prefix = row.name;
    const bool run = prefix.back() == '_';
    for (int k = 1; k <= row.count(); ++k) {
      const std::string name = run ? NumberedName(prefix, k) : prefix;
      SCOPED_TRACE(name);
      ASSERT_TRUE(FindResource(row.type, name));
      const gdi::Bitmap picture = row.type == ResourceType::Jpeg ? LoadResourceJpeg(name) : LoadResourceBitmap(name);
      EXPECT_EQ(picture.Format(), row.format);
      if (row.width) {
        EXPECT_EQ(picture.Width(), row.width);
      }
      if (row.height) {
        EXPECT_EQ(picture.Height(), row.height);
      }
      if (row.format == gdi::PixelFormat::Mono1) {
        // Imprints keep enough of the letters to read them, and cut enough to be seen.
        int kept = 0;
        for (int y = 0; y < picture.Height(); ++y)
          for (int x = 0; x < picture.Width(); ++x) kept += picture.GetIndex(x, y);
        const double share = static_cast<double>(kept) / (picture.Width() * picture.Height());
        EXPECT_GE(share, 0.45);
        EXPECT_LE(share, 0.92);
      }
    }
    // A run ends where its count says.
    if (run) {
      EXPECT_FALSE(FindResource(row.type, NumberedName(prefix, row.count() + 1)));
    }
  }
  // The built-in styles use texture positions up to 53 and imprint position 14.
  EXPECT_GE(TextureCount(), 54);
  EXPECT_GE(ExtendedImprintCount() + ImprintCount(), 15);
  EXPECT_FALSE(LoadProgramBitmap("ErrorBitmap").Empty());
}

// The previews of the style list and the preset lists: one per item, of the size its list
// shows whole. The lists paint pure white in their ground colour, so a style (a whole
// picture) has none, while a preset's ground shows through at its corner (frames fill theirs).
TEST_F(ManifestTest, EveryListItemHasItsPreview) {
  struct List {
    std::vector<std::string> names;
    styles::PreviewLayout layout;
    bool whole;
    bool groundAtCorner;
  };
  List style{{}, styles::StyleListLayout, true, false};
  for (int p = 1; p < styles::StyleCount; ++p) style.names.push_back(styles::StyleItemString(p));
  std::vector<List> lists = {style};
  for (styles::PresetList list : {styles::PresetList::Guide, styles::PresetList::Outline, styles::PresetList::Bevel,
                                  styles::PresetList::Shadow, styles::PresetList::Frame}) {
    List l{{}, styles::PresetListLayout(list), false, list != styles::PresetList::Frame};
    for (int k = 0; k < styles::PresetCount(list); ++k) l.names.push_back(styles::PresetItemName(list, k));
    lists.push_back(l);
  }
  int count = 0;
  for (const List& l : lists)
    for (const std::string& name : l.names) {
      SCOPED_TRACE(name);
      ++count;
      ASSERT_TRUE(FindResource(ResourceType::Bitmap, name));
      const gdi::Bitmap picture = LoadResourceBitmap(name);
      EXPECT_EQ(picture.Format(), gdi::PixelFormat::Bgr24);
      EXPECT_EQ(picture.Width(), l.layout.previewWidth);
      EXPECT_EQ(picture.Height(), l.layout.previewHeight);
      int white = 0;
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) white += picture.GetPixel(x, y) == gdi::Rgb(255, 255, 255);
      if (l.whole) {
        EXPECT_EQ(white, 0);
      }
      if (l.groundAtCorner) {
        EXPECT_EQ(picture.GetPixel(0, 0), gdi::Rgb(255, 255, 255));
      }
    }
  EXPECT_EQ(count, 101 + 107);
  // The style list's first item shows the first guide preset's picture.
  EXPECT_EQ(styles::StyleItemString(0), "DEFORM_01");
  EXPECT_TRUE(FindResource(ResourceType::Bitmap, "DEFORM_01"));
}

TEST_F(ManifestTest, CountsArePackedAsTheLibraryExportsThem) {
  EXPECT_GE(GetDLLHandle(), 32u);
  EXPECT_EQ(DllHandle(), GetDLLHandle());
  EXPECT_EQ(MaxTextureFromDll(), GetMaxTextureFromDLL());
  EXPECT_EQ(MaxImprintFromDll(), GetMaxImprintFromDLL());
  EXPECT_EQ(TextureCount(), static_cast<int>(GetMaxTextureFromDLL() & 0xFFFF));
  EXPECT_EQ(ExtendedImprintCount(), static_cast<int>(GetMaxImprintFromDLL() >> 16));
  EXPECT_EQ(ImprintCount(), static_cast<int>(GetMaxImprintFromDLL() & 0xFFFF));
  EXPECT_GT(ExtendedImprintCount(), 0);
}

TEST_F(ManifestTest, NamesMatchInAnyCaseAndOnlyUnderTheirType) {
  auto bytes = FindResource(ResourceType::Jpeg, "JPG_08");
  ASSERT_TRUE(bytes);
  for (const char* spelling : {"jpg_08", "Jpg_08", "jPg_08"}) {
    auto other = FindResource(ResourceType::Jpeg, spelling);
    ASSERT_TRUE(other) << spelling;
    EXPECT_EQ(other->data(), bytes->data());
  }
  EXPECT_TRUE(FindResource(ResourceType::Bitmap, "colormap"));
  EXPECT_TRUE(FindResource(ResourceType::Bitmap, "COLORMAP"));
  EXPECT_FALSE(FindResource(ResourceType::Bitmap, "JPG_08"));
  EXPECT_FALSE(FindResource(ResourceType::Jpeg, "ColorMap"));
  EXPECT_FALSE(FindResource(ResourceType::Jpeg, ""));
  EXPECT_FALSE(FindResource(ResourceType::Jpeg, std::string(40, 'J')));
  // The library answers only to its own handle.
  const unsigned char* data = nullptr;
  std::uint32_t size = 0;
  EXPECT_EQ(WhirlFindResource(GetDLLHandle() + 1, 2, "JPG_08", &data, &size), 0);
  EXPECT_EQ(WhirlFindResource(0, 2, "JPG_08", &data, &size), 0);
  EXPECT_EQ(WhirlFindResource(GetDLLHandle(), 3, "JPG_08", &data, &size), 0);
  EXPECT_EQ(WhirlFindResource(GetDLLHandle(), 2, "jpg_08", &data, &size), 1);
  EXPECT_EQ(data, bytes->data());
}

}  // namespace
