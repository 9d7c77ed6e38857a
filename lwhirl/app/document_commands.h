#pragma once
// The parts of the File commands that need no window: what kind of file a path is, reading
// any file the program opens into the engine, writing the effect as any type of the save
// dialog, and the names the commands propose and complete.
#include <string>
#include <string_view>

#include "engine/vuzu_do.h"
#include "files/document.h"
#include "files/picture_export.h"
#include "gdi/canvas.h"

namespace lwhirl {

enum class OpenKind {
  Picture,   // .jpg .png .tif .gif .bmp .dib .rle: the background texture
  Metafile,  // .wmf .emf: the shape of the text
  Partial,   // .deform .bevel .color .shadow .outline: one group of the effect
  Document,  // anything else: an effect document
};

struct OpenTarget {
  OpenKind kind = OpenKind::Document;
  int partialKind = -1;  // PartialEffectKind for OpenKind::Partial
};

// By the file's extension, without regard to case.
OpenTarget ClassifyOpenFile(const std::string& path);

// Reads a file of a kind other than a document into the engine and gives the size a picture
// brings (0 x 0 for other kinds). Pictures become the background texture under their own
// path and metafiles the text's shape (filled where not white with `wmfWithColor`, else where
// black); both change the engine only once the file has been read. Partial files replace
// their group. Errors are lwhirl::Error with the message to show.
ImageSize ReadIntoEngine(TVuzuDO& engine, const std::string& path, const OpenTarget& target, bool wmfWithColor);

// The document name after opening any file: its path with the extension replaced by ".lwh".
std::string DocumentNameFor(const std::string& path);

// The file name the save dialog proposes: the document's name without folder and extension,
// or for a new effect the first 60 characters of its text reduced to letters and digits, in
// lower case ("Hello, World!" gives "helloworld").
std::string ProposedSaveName(const std::string& documentName, const std::string& text);

// The save dialog's types by filter index (1 document ... 11 outline).
enum SaveType : int {
  SaveDocument = 1,
  SaveBmp = 2,
  SaveJpeg = 3,
  SavePng = 4,
  SaveTiff = 5,
  SaveMetafile = 6,
  SaveDeform = 7,
  SaveOutline = 11,
};
// The type's extension (".lwh"; ".emf" for an enhanced metafile); empty for an unknown index.
std::string_view SaveTypeExtension(int type, bool enhancedMetafile);
// The typed name completed: the extension is appended unless the name already holds it
// anywhere, in any letter case ("my.bmp.old" stays as it is for BMP).
std::string CompleteSaveName(const std::string& name, int type, bool enhancedMetafile);

// Writes the effect shown on `canvas` as save type `type`; returns the name written (an
// enhanced metafile ends in ".emf"). An unknown type shows the "not supported" information and
// writes nothing.
std::string WriteSaveType(TVuzuDO& engine, gdi::Canvas& canvas, const std::string& file, int type,
                          const ExportOptions& options);

}  // namespace lwhirl
