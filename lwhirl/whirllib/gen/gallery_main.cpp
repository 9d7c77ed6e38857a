// whirllib-gallery FOLDER: contact sheets of the resource library as the program sees it,
// read through the linked libwhirllib.so. Every texture is shown tiled 2 x 2 at full size, so
// a seam would show as a line through the middle; imprint patterns are shown tiled, enlarged,
// with the holes white; gradient samples, the colour map and the error picture last. Then
// what is made of them: every built-in style and the random variations of seeds 1 to 48 at
// 400 x 200, and the previews of the style list and the preset lists as the lists draw them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/program_resources.h"
#include "base/error.h"
#include "codecs/png_codec.h"
#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "gdi/text.h"
#include "styles/builtin_styles.h"
#include "styles/list_layout.h"
#include "styles/random_effects.h"
#include "whirllib/gen/textures.h"
#include "whirllib/gen/pictures.h"
#include "whirllib/gradient_presets.h"

namespace fs = std::filesystem;
using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

constexpr int kMargin = 16;
constexpr int kLabel = 40;  // two lines
const gdi::ColorRef kPaper = gdi::Rgb(238, 238, 236);
const gdi::ColorRef kInk = gdi::Rgb(40, 40, 44);
// Also the colour a preview pixel must match exactly to be replaced by its cell's ground; a pixel
// of (254, 255, 255) stays as it is.
const gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);

std::shared_ptr<const gdi::Font> LabelFont() {
  gdi::LogFont log;
  // A negative height asks for the size of the characters themselves, without the font's internal
  // leading.
  log.lfHeight = -13;
  log.lfWeight = gdi::FW_BOLD;
  log.SetFaceName("DejaVu Sans");
  return gdi::FontSystem::Instance().CreateFont(log);
}

// A grid of equal cells on one bitmap, each with a label strip below it. The caller asks Cell for
// a corner, draws there through Canvas or Bitmap, which reach the same pixels, adds a Label and at
// the end calls Save. Nothing clips a drawing to its cell, so a picture larger than the cell runs
// into the label or the neighbours.
class Sheet {
 public:
  // One margin stands before the first cell and one after each cell: 6 columns of 400 pixels make
  // 16 + 6 * 416 = 2512 pixels. Each row adds the label strip as well.
  Sheet(int columns, int rows, int cellWidth, int cellHeight)
      : cellWidth_(cellWidth), cellHeight_(cellHeight),
        bitmap_(kMargin + columns * (cellWidth + kMargin), kMargin + rows * (cellHeight + kLabel + kMargin)),
        canvas_(bitmap_), font_(LabelFont()) {
    canvas_.FillRect({0, 0, bitmap_.Width(), bitmap_.Height()}, gdi::Brush::Solid(kPaper));
  }
  // The top-left corner of cell (column, row); the label goes below the cell.
  gdi::Point Cell(int column, int row) const {
    // The step must match the size worked out in the constructor. With cells 400 wide, column 1
    // starts at 16 + 416 = 432.
    return {kMargin + column * (cellWidth_ + kMargin), kMargin + row * (cellHeight_ + kLabel + kMargin)};
  }
  // One or two lines under the cell, split at a line feed.
  void Label(int column, int row, const std::string& text) {
    gdi::Point at = Cell(column, row);
    const std::size_t cut = text.find('\n');
    // Without a line feed `cut` is npos and the substring is the whole text. The lines start 4 and
    // 20 pixels below the cell, so both begin inside the 40 pixels of kLabel; a second line feed
    // would not start a third line.
    gdi::DrawTextBitmap(*font_, bitmap_, {at.x, at.y + cellHeight_ + 4}, text.substr(0, cut), kInk);
    if (cut != std::string::npos)
      gdi::DrawTextBitmap(*font_, bitmap_, {at.x, at.y + cellHeight_ + 20}, text.substr(cut + 1), kInk);
  }
  gdi::Canvas& Canvas() { return canvas_; }
  gdi::Bitmap& Bitmap() { return bitmap_; }
  // The path goes to standard output once the file is written, so that output lists the finished
  // sheets, while errors go to standard error.
  void Save(const fs::path& file) {
    codecs::WritePngFromPicture(file.string(), bitmap_);
    std::printf("%s\n", file.string().c_str());
  }

 private:
  int cellWidth_, cellHeight_;
  // Must stay declared before canvas_, which is constructed on it; members are initialised in the
  // order of their declaration.
  gdi::Bitmap bitmap_;
  gdi::Canvas canvas_;
  std::shared_ptr<const gdi::Font> font_;
};

// The words come from the generator's list, the pictures from the loaded library. A library with
// more textures than the list gets empty words for the surplus instead of a read past the end.
std::string Word(int position) {
  const auto& list = gen::Textures();
  return position < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(position)].word : "";
}

void TextureSheets(const fs::path& folder) {
  const int n = TextureCount();
  constexpr int columns = 3, rows = 2, perSheet = columns * rows;
  // With 8 textures, page 1 starts at position 0 and page 2 at position 6, where two cells are
  // filled and four stay blank.
  for (int first = 0, page = 1; first < n; first += perSheet, ++page) {
    // The first texture of a page sets the cell size for all of it, its width serving for the
    // height too. This relies on the page's textures being square and of one size.
    const int size = 2 * LoadResourceJpeg(NumberedName("JPG_", first + 1)).Width();
    Sheet sheet(columns, rows, size, size);
    for (int k = 0; k < perSheet && first + k < n; ++k) {
      const int p = first + k;
      // Positions count from 0 and resource names from 1, so position 0 is picture number 1. The
      // label shows both.
      const std::string name = NumberedName("JPG_", p + 1);
      gdi::Bitmap tile = LoadResourceJpeg(name);
      gdi::Point at = sheet.Cell(k % columns, k / columns);
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
          sheet.Canvas().BitBlt(at.x + i * tile.Width(), at.y + j * tile.Height(), tile.Width(), tile.Height(), tile, 0, 0);
      sheet.Label(k % columns, k / columns, std::to_string(p) + "  " + name + "  " + Word(p));
    }
    char file[64];
    std::snprintf(file, sizeof file, "whirllib-textures-%02d.png", page);
    sheet.Save(folder / file);
  }
}

void TextureOverview(const fs::path& folder) {
  const int n = TextureCount();
  constexpr int columns = 8;
  const int size = LoadResourceJpeg("JPG_01").Width();
  // The row count is rounded up: 10 textures give (10 + 7) / 8 = 2 rows, and 16 give 23 / 8 = 2 as
  // well.
  Sheet sheet(columns, (n + columns - 1) / columns, size, size);
  for (int p = 0; p < n; ++p) {
    gdi::Bitmap tile = LoadResourceJpeg(NumberedName("JPG_", p + 1));
    gdi::Point at = sheet.Cell(p % columns, p / columns);
    sheet.Canvas().BitBlt(at.x, at.y, tile.Width(), tile.Height(), tile, 0, 0);
    // The word takes a second line here because a cell holds the texture once, not twice side by
    // side as on the tiled pages.
    sheet.Label(p % columns, p / columns, std::to_string(p) + "  " + NumberedName("JPG_", p + 1) + "\n" + Word(p));
  }
  sheet.Save(folder / "whirllib-textures.png");
}

void ImprintSheet(const fs::path& folder) {
  const std::vector<std::string> items = ImprintItems();
  // Drawn again only for the words; the pixels shown come from the library. Words and items are
  // paired by position, so both lists must keep the same order.
  const std::vector<gen::Imprint> drawn = gen::DrawImprints();
  constexpr int columns = 6, zoom = 2, cellWidth = 192, cellHeight = 128;
  Sheet sheet(columns, (static_cast<int>(items.size()) + columns - 1) / columns, cellWidth, cellHeight);
  for (std::size_t k = 0; k < items.size(); ++k) {
    // The item's first character is not part of the resource name.
    gdi::Bitmap pattern = LoadResourceBitmap(items[k].substr(1));
    gdi::Point at = sheet.Cell(static_cast<int>(k) % columns, static_cast<int>(k) / columns);
    // Kept pixels dark, holes white: the way the pattern cuts through letters.
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < cellWidth; ++x) {
        // Dividing by the zoom turns each pattern pixel into a 2 x 2 block, and the remainder
        // repeats the tile. In an 8-pixel pattern, x = 19 gives 19 / 2 = 9 and 9 % 8 = 1, the
        // second column of the second tile. Index 0 is a hole.
        const bool keep = pattern.GetIndex((x / zoom) % pattern.Width(), (y / zoom) % pattern.Height()) != 0;
        sheet.Bitmap().SetPixel(at.x + x, at.y + y, keep ? gdi::Rgb(46, 62, 92) : gdi::Rgb(255, 255, 255));
      }
    std::string word = k < drawn.size() ? drawn[k].word : "";
    sheet.Label(static_cast<int>(k) % columns, static_cast<int>(k) / columns,
                std::to_string(k) + "  " + items[k].substr(1) + "\n" + word);
  }
  sheet.Save(folder / "whirllib-imprints.png");
}

void SwatchSheet(const fs::path& folder) {
  constexpr int columns = 5, zoom = 3;
  // Wider than the enlarged sample, so that its label fits.
  constexpr int cellWidth = kSwatchWidth * zoom + 30, cellHeight = gen::kColorMapHeight;
  // The extra row is for the colour map and the error picture. It is free of gradient samples only
  // while the preset count is a multiple of 5: 20 presets would fill rows 0 to 3 and leave row 4.
  Sheet sheet(columns, kGradientPresetCount / columns + 1, cellWidth, cellHeight);
  auto enlarged = [&](int column, int row, const gdi::Bitmap& b) {
    gdi::Point at = sheet.Cell(column, row);
    sheet.Canvas().StretchBlt(at.x, at.y, b.Width() * zoom, b.Height() * zoom, b, 0, 0, b.Width(), b.Height());
  };
  for (int k = 0; k < kGradientPresetCount; ++k) {
    const std::string name = NumberedName("FARBVERL_", k + 1);
    enlarged(k % columns, k / columns, LoadResourceBitmap(name));
    const GradientPreset& p = kGradientPresets[static_cast<std::size_t>(k)];
    sheet.Label(k % columns, k / columns,
                name + "\nstyle " + std::to_string(p.style) + ", angle " + std::to_string(p.angle) + ", repeat " +
                    std::to_string(p.repeat));
  }
  const int last = kGradientPresetCount / columns;
  gdi::Bitmap map = LoadResourceBitmap("ColorMap");
  gdi::Point at = sheet.Cell(0, last);
  // Drawn at its own size, since the cell is exactly as high as the map. The error picture goes to
  // column 3, which leaves columns 1 and 2 as room for a map wider than its cell.
  sheet.Canvas().BitBlt(at.x, at.y, map.Width(), map.Height(), map, 0, 0);
  sheet.Label(0, last, "COLORMAP\nlight colours above, dark ones below");
  enlarged(3, last, LoadProgramBitmap("ErrorBitmap"));
  sheet.Label(3, last, "ERRORBITMAP\nthe program's own");
  sheet.Save(folder / "whirllib-swatches.png");
}

constexpr int kEffectWidth = 400, kEffectHeight = 200;

// Call this after the style or variation has been applied: the bitmap takes the image size the
// effect has by then, and the font smoothing set here replaces whatever value was left in it.
gdi::Bitmap Render(TVuzuDO& e) {
  gdi::Bitmap picture(e.ImageWidth(), e.ImageHeight());
  gdi::Canvas canvas(picture);
  e.SmoothFont = 1;
  e.RecalcAndRender(canvas, false);
  return picture;
}

// A style's name on one line.
std::string StyleName(const styles::StyleRecipe& r) {
  // Such a recipe is named by its character's code and its font, not by its text. The cast keeps
  // codes above 127 positive: a signed char of -74 is shown as 182.
  if (r.font && r.font->charSet == 2)
    return "character " + std::to_string(static_cast<unsigned char>(r.text[0])) + " of " + r.font->face;
  std::string name = r.text;
  // The replacement holds no line break, so the search from the start comes to an end. "A\r\nB"
  // becomes "A / B"; a line feed left in the name would make Label split it.
  for (std::size_t at; (at = name.find("\r\n")) != std::string::npos;) name.replace(at, 2, " / ");
  return name;
}

void StyleSheet(const fs::path& folder, const styles::StyleContent& content) {
  constexpr int columns = 6;
  Sheet sheet(columns, (styles::StyleCount + columns - 1) / columns, kEffectWidth, kEffectHeight);
  const auto& recipes = styles::StyleRecipes();
  for (int p = 0; p < styles::StyleCount; ++p) {
    // A fresh effect and session for each style, so that no setting of one style carries over into
    // the next picture.
    TVuzuDO e({0, 0, kEffectWidth, kEffectHeight});
    styles::StyleSession session(e, content);
    // The session's text box has to hold the effect's text before the style is applied.
    session.Boxes.Memo = e.Text;
    styles::ApplyStyle(session, p);
    const gdi::Bitmap picture = Render(e);
    const gdi::Point at = sheet.Cell(p % columns, p / columns);
    sheet.Canvas().BitBlt(at.x, at.y, picture.Width(), picture.Height(), picture, 0, 0);
    sheet.Label(p % columns, p / columns, std::to_string(p) + "  " + StyleName(recipes[static_cast<std::size_t>(p)]));
  }
  sheet.Save(folder / "styles.png");
}

// What lwhirl-render --random SEED makes of the default effect.
void RandomSheet(const fs::path& folder, const styles::StyleContent& content) {
  // The seeds must fill whole rows, as the division below does not round up: 48 / 6 gives 8 rows.
  constexpr int columns = 6, seeds = 48;
  Sheet sheet(columns, seeds / columns, kEffectWidth, kEffectHeight);
  for (int seed = 1; seed <= seeds; ++seed) {
    TVuzuDO e({0, 0, kEffectWidth, kEffectHeight});
    styles::StyleSession session(e, content);
    session.Boxes.Memo = e.Text;
    // Made anew for each seed, so that the run counter does not depend on the seeds drawn before.
    // StartRun comes before Generate, whose specification includes that counter.
    styles::RandomEffects effects;
    effects.StartRun(session, false);
    effects.Generate(session, styles::FormatVariationSpec(static_cast<std::uint32_t>(seed), effects.RunCounter,
                                                          styles::AllGroups));
    const gdi::Bitmap picture = Render(e);
    // Seeds start at 1 and cells at 0: seed 7 has k = 6 and opens the second row.
    const int k = seed - 1;
    const gdi::Point at = sheet.Cell(k % columns, k / columns);
    sheet.Canvas().BitBlt(at.x, at.y, picture.Width(), picture.Height(), picture, 0, 0);
    sheet.Label(k % columns, k / columns, "seed " + std::to_string(seed));
  }
  sheet.Save(folder / "random.png");
}

// Each list's previews drawn as the list draws them, enlarged twice: cells of the list's
// column width and row height on its ground, pure white of a preview in the ground colour.
void PreviewSheet(const fs::path& folder) {
  struct List {
    const char* title;
    std::vector<std::string> items;
    styles::PreviewLayout layout;
    // Set for the bevel list alone, whose later presets are drawn on a dark ground.
    bool bevel;
  };
  std::vector<List> lists;
  {
    List style{"MainStyleListBox: the built-in styles", {}, styles::StyleListLayout, false};
    for (int p = 0; p < styles::StyleCount; ++p) style.items.push_back(styles::StyleItemString(p));
    lists.push_back(std::move(style));
  }
  const std::pair<const char*, styles::PresetList> presets[] = {
      {"GuideStyleListBox: guide lines", styles::PresetList::Guide},
      {"OutlineListBox: outlines", styles::PresetList::Outline},
      {"BevelListBox: bevels", styles::PresetList::Bevel},
      {"ShadowListBox: shadows", styles::PresetList::Shadow},
      {"FrameListBox: frames", styles::PresetList::Frame}};
  for (const auto& [title, list] : presets) {
    List l{title, {}, styles::PresetListLayout(list), list == styles::PresetList::Bevel};
    for (int k = 0; k < styles::PresetCount(list); ++k) l.items.push_back(styles::PresetItemName(list, k));
    lists.push_back(std::move(l));
  }

  constexpr int zoom = 2, perRow = 17, title = 28;
  // The row heights of the page's lists, as TPresetListBox lays them out.
  auto cellHeight = [](const styles::PreviewLayout& l) { return l.rows == 3 ? 62 : 93; };
  // The bitmap needs its height before anything is drawn, so this pass adds up the same steps by
  // which `top` moves in the drawing loop; a change to one must be made in both. A three-row list
  // of 20 items takes (20 + 16) / 17 = 2 rows, hence 28 + 2 * 62 * 2 + 16 = 292 pixels.
  int height = kMargin;
  for (const List& l : lists) {
    const int rows = (static_cast<int>(l.items.size()) + perRow - 1) / perRow;
    height += title + rows * cellHeight(l.layout) * zoom + kMargin;
  }
  // Measured by the style list's columns; a preset list with wider columns would run off the right
  // edge when its rows are full.
  const int width = 2 * kMargin + perRow * styles::StyleListLayout.columnWidth * zoom;
  gdi::Bitmap sheet(width, height);
  gdi::Canvas canvas(sheet);
  canvas.FillRect({0, 0, width, height}, gdi::Brush::Solid(kPaper));
  const auto font = LabelFont();
  int top = kMargin;
  for (const List& l : lists) {
    gdi::DrawTextBitmap(*font, sheet, {kMargin, top + 6}, l.title, kInk);
    top += title;
    const int cw = l.layout.columnWidth * zoom, ch = cellHeight(l.layout) * zoom;
    for (std::size_t k = 0; k < l.items.size(); ++k) {
      // Item 18 lands in column 18 % 17 = 1 of row 18 / 17 = 1.
      const int x0 = kMargin + static_cast<int>(k % perRow) * cw, y0 = top + static_cast<int>(k / perRow) * ch;
      const gdi::ColorRef ground =
          l.bevel && static_cast<int>(k) >= styles::FirstDarkBevelPreset ? styles::DarkBevelGround : kWhite;
      canvas.FillRect({x0, y0, x0 + cw, y0 + ch}, gdi::Brush::Solid(ground));
      // A preview the library lacks leaves its name in red in the cell, and the loop goes on, so
      // one gap does not cost the whole sheet.
      if (!FindResource(ResourceType::Bitmap, l.items[k])) {
        gdi::DrawTextBitmap(*font, sheet, {x0 + 4, y0 + ch / 2 - 8}, l.items[k], gdi::Rgb(200, 0, 0));
        continue;
      }
      const gdi::Bitmap preview = LoadResourceBitmap(l.items[k]);
      // One pixel stays free on each side of the cell; a larger preview loses its right and lower
      // parts.
      const int w = std::min(preview.Width(), l.layout.columnWidth - 2);
      const int h = std::min(preview.Height(), cellHeight(l.layout) - 2);
      // Centred in list pixels first, then enlarged. In a column of 80, a preview 60 wide starts
      // at 1 + (78 - 60) / 2 = 10, which is 20 pixels on the sheet; one cut to 78 starts at 1.
      const int left = x0 + zoom * (1 + (l.layout.columnWidth - 2 - w) / 2);
      const int upper = y0 + zoom * (1 + (cellHeight(l.layout) - 2 - h) / 2);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const gdi::ColorRef c = preview.GetPixel(x, y);
          // Each pixel is painted as its own 2 x 2 block because its colour may have to be
          // exchanged on the way, which a plain stretched copy could not do.
          canvas.FillRect({left + x * zoom, upper + y * zoom, left + (x + 1) * zoom, upper + (y + 1) * zoom},
                          gdi::Brush::Solid(c == kWhite ? ground : c));
        }
    }
    top += ((static_cast<int>(l.items.size()) + perRow - 1) / perRow) * ch + kMargin;
  }
  // This page is no Sheet, its lists having cells of different sizes, so it writes its file and
  // prints the path itself.
  codecs::WritePngFromPicture((folder / "previews.png").string(), sheet);
  std::printf("%s\n", (folder / "previews.png").string().c_str());
}

}  // namespace

// Returns 2 for a wrong call, 1 when a step throws and 0 when all sheets are written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: whirllib-gallery FOLDER\n");
    return 2;
  }
  try {
    OpenProgramResources();
    // Checked before the folder is made, so a library that did not load leaves nothing behind on
    // disk.
    if (!LibraryLoaded()) throw Error("The resource library is missing or damaged");
    fs::create_directories(argv[1]);
    TextureSheets(argv[1]);
    TextureOverview(argv[1]);
    ImprintSheet(argv[1]);
    SwatchSheet(argv[1]);
    // Built once and shared by the style and random sheets.
    const styles::StyleContent content = styles::LibraryContent();
    StyleSheet(argv[1], content);
    RandomSheet(argv[1], content);
    PreviewSheet(argv[1]);
  } catch (const std::exception& e) {
    // Sheets saved before the failure stay in the folder.
    std::fprintf(stderr, "whirllib-gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
