/*
 * Maps extensions to the way a file is read into the engine, and save type numbers to extensions
 * and writers. Opening takes two steps: a path is classified first, and the resulting target then
 * selects what is read and which engine fields change. Saving runs from the type number through
 * the completed name to the matching writer. Both directions share one extension table, so its
 * order has to agree with the save types and the partial kinds.
 */
#include "app/document_commands.h"

#include <filesystem>

#include "app/texts.h"
#include "base/error.h"
#include "base/text_case.h"
#include "codecs/metafile_player.h"
#include "files/picture_import.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

// Indexed by save type minus 1, so the order is fixed: type 1 is ".lwh", type 7 is ".deform".
constexpr std::string_view kSaveExtensions[] = {".lwh", ".bmp", ".jpg", ".png", ".tif", ".wmf",
                                                ".deform", ".bevel", ".color", ".shadow", ".outline"};

std::string LowerExtension(const std::string& path) {
  return LowerCase(std::filesystem::path(path).extension().string());
}

}  // namespace

OpenTarget ClassifyOpenFile(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (std::string_view picture : {".jpg", ".png", ".tif", ".gif", ".bmp", ".dib", ".rle"})
    if (ext == picture) return {OpenKind::Picture};
  if (ext == ".wmf" || ext == ".emf") return {OpenKind::Metafile};
  // Partial kinds follow the table from ".deform" on: kind 1 looks at index 7, ".bevel".
  for (int kind = PartialDeform; kind <= PartialOutline; ++kind)
    if (ext == kSaveExtensions[SaveDeform - 1 + kind]) return {OpenKind::Partial, kind};
  return {};
}

ImageSize ReadIntoEngine(TVuzuDO& e, const std::string& path, const OpenTarget& target, bool wmfWithColor) {
  switch (target.kind) {
    case OpenKind::Picture: {
      gdi::Bitmap picture;
      // Imported into a local bitmap, so an import that throws leaves the engine untouched.
      files::ImportPicture(picture, path);
      e.WmfMode = 0;
      e.WmfFileName.clear();
      e.BGSurface.Texture = std::move(picture);
      e.BGSurface.Kind = 0;
      e.BGSurface.TextureName = path;
      e.DiscardCaches();
      return {e.BGSurface.Texture.Width(), e.BGSurface.Texture.Height()};
    }
    case OpenKind::Metafile: {
      gdi::Extent size = codecs::Metafile::Load(path).Size();
      e.TextWidth = size.cx;
      e.TextHeight = size.cy;
      e.SetGuidesAutomatic();
      e.WmfFileName = path;
      e.Text.clear();
      e.WmfMode = wmfWithColor ? 1 : 2;
      e.DiscardCaches();
      // The empty size tells the caller to keep the present picture size.
      return {};
    }
    case OpenKind::Partial:
      LoadPartialEffectFile(e, path, target.partialKind);
      e.WmfMode = 0;
      e.WmfFileName.clear();
      return {};
    case OpenKind::Document:
      break;
  }
  throw Error("An effect document is read with LoadEffectDocument");
}

std::string DocumentNameFor(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".lwh").string();
}

std::string ProposedSaveName(const std::string& documentName, const std::string& text) {
  if (documentName != texts::kUnnamed) return std::filesystem::path(documentName).stem().string();
  std::string name;
  // The cut to 60 comes before the filtering, so the name can be shorter, or empty for text
  // without letters or digits.
  for (char c : LowerCase(text.substr(0, 60)))
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
  return name;
}

std::string_view SaveTypeExtension(int type, bool enhancedMetafile) {
  // Tested before the table, which holds ".wmf" for this type.
  if (type == SaveMetafile && enhancedMetafile) return ".emf";
  if (type < SaveDocument || type > SaveOutline) return {};
  return kSaveExtensions[type - 1];
}

std::string CompleteSaveName(const std::string& name, int type, bool enhancedMetafile) {
  const std::string_view ext = SaveTypeExtension(type, enhancedMetafile);
  if (ext.empty() || LowerCase(name).find(ext) != std::string::npos) return name;
  return name + std::string(ext);
}

std::string WriteSaveType(TVuzuDO& e, gdi::Canvas& canvas, const std::string& file, int type,
                          const ExportOptions& options) {
  switch (type) {
    case SaveDocument:
      SaveEffectDocument(e, file, canvas.Target());
      return file;
    case SaveBmp:
    case SaveJpeg:
    case SavePng:
    case SaveTiff:
    case SaveMetafile:
      return ExportPicture(e, canvas, file, type, options);
    default:
      if (type >= SaveDeform && type <= SaveOutline) {
        // Turns the save type into a partial kind: type 8 gives kind 1.
        SavePartialEffectFile(e, file, type - SaveDeform);
        return file;
      }
      ShowInfo(std::string(texts::kNotSupported), type);
      return {};
  }
}

}  // namespace lwhirl
