// whirllib-gallery FOLDER: contact sheets of the resource library as the program sees it,
// read through the linked libwhirllib.so. Every texture is shown tiled 2 x 2 at full size, so
// a seam would show as a line through the middle; imprint patterns are shown tiled, enlarged,
// with the holes white; gradient samples, the colour map and the error picture last.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/program_resources.h"
#include "base/error.h"
#include "codecs/png_codec.h"
#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "gdi/text.h"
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

std::shared_ptr<const gdi::Font> LabelFont() {
  gdi::LogFont log;
  log.lfHeight = -13;
  log.lfWeight = gdi::FW_BOLD;
  log.SetFaceName("DejaVu Sans");
  return gdi::FontSystem::Instance().CreateFont(log);
}

class Sheet {
 public:
  Sheet(int columns, int rows, int cellWidth, int cellHeight)
      : cellWidth_(cellWidth), cellHeight_(cellHeight),
        bitmap_(kMargin + columns * (cellWidth + kMargin), kMargin + rows * (cellHeight + kLabel + kMargin)),
        canvas_(bitmap_), font_(LabelFont()) {
    canvas_.FillRect({0, 0, bitmap_.Width(), bitmap_.Height()}, gdi::Brush::Solid(kPaper));
  }
  // The top-left corner of cell (column, row); the label goes below the cell.
  gdi::Point Cell(int column, int row) const {
    return {kMargin + column * (cellWidth_ + kMargin), kMargin + row * (cellHeight_ + kLabel + kMargin)};
  }
  // One or two lines under the cell, split at a line feed.
  void Label(int column, int row, const std::string& text) {
    gdi::Point at = Cell(column, row);
    const std::size_t cut = text.find('\n');
    gdi::DrawTextBitmap(*font_, bitmap_, {at.x, at.y + cellHeight_ + 4}, text.substr(0, cut), kInk);
    if (cut != std::string::npos)
      gdi::DrawTextBitmap(*font_, bitmap_, {at.x, at.y + cellHeight_ + 20}, text.substr(cut + 1), kInk);
  }
  gdi::Canvas& Canvas() { return canvas_; }
  gdi::Bitmap& Bitmap() { return bitmap_; }
  void Save(const fs::path& file) {
    codecs::WritePngFromPicture(file.string(), bitmap_);
    std::printf("%s\n", file.string().c_str());
  }

 private:
  int cellWidth_, cellHeight_;
  gdi::Bitmap bitmap_;
  gdi::Canvas canvas_;
  std::shared_ptr<const gdi::Font> font_;
};

std::string Word(int position) {
  const auto& list = gen::Textures();
  return position < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(position)].word : "";
}

void TextureSheets(const fs::path& folder) {
  const int n = TextureCount();
  constexpr int columns = 3, rows = 2, perSheet = columns * rows;
  for (int first = 0, page = 1; first < n; first += perSheet, ++page) {
    const int size = 2 * LoadResourceJpeg(NumberedName("JPG_", first + 1)).Width();
    Sheet sheet(columns, rows, size, size);
    for (int k = 0; k < perSheet && first + k < n; ++k) {
      const int p = first + k;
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
  Sheet sheet(columns, (n + columns - 1) / columns, size, size);
  for (int p = 0; p < n; ++p) {
    gdi::Bitmap tile = LoadResourceJpeg(NumberedName("JPG_", p + 1));
    gdi::Point at = sheet.Cell(p % columns, p / columns);
    sheet.Canvas().BitBlt(at.x, at.y, tile.Width(), tile.Height(), tile, 0, 0);
    sheet.Label(p % columns, p / columns, std::to_string(p) + "  " + NumberedName("JPG_", p + 1) + "\n" + Word(p));
  }
  sheet.Save(folder / "whirllib-textures.png");
}

void ImprintSheet(const fs::path& folder) {
  const std::vector<std::string> items = ImprintItems();
  const std::vector<gen::Imprint> drawn = gen::DrawImprints();
  constexpr int columns = 6, zoom = 2, cellWidth = 192, cellHeight = 128;
  Sheet sheet(columns, (static_cast<int>(items.size()) + columns - 1) / columns, cellWidth, cellHeight);
  for (std::size_t k = 0; k < items.size(); ++k) {
    gdi::Bitmap pattern = LoadResourceBitmap(items[k].substr(1));
    gdi::Point at = sheet.Cell(static_cast<int>(k) % columns, static_cast<int>(k) / columns);
    // Kept pixels dark, holes white: the way the pattern cuts through letters.
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < cellWidth; ++x) {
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
  sheet.Canvas().BitBlt(at.x, at.y, map.Width(), map.Height(), map, 0, 0);
  sheet.Label(0, last, "COLORMAP\nlight colours above, dark ones below");
  enlarged(3, last, LoadProgramBitmap("ErrorBitmap"));
  sheet.Label(3, last, "ERRORBITMAP\nthe program's own");
  sheet.Save(folder / "whirllib-swatches.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: whirllib-gallery FOLDER\n");
    return 2;
  }
  try {
    OpenProgramResources();
    if (!LibraryLoaded()) throw Error("The resource library is missing or damaged");
    fs::create_directories(argv[1]);
    TextureSheets(argv[1]);
    TextureOverview(argv[1]);
    ImprintSheet(argv[1]);
    SwatchSheet(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whirllib-gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
