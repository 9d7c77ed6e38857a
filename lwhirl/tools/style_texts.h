#pragma once
// The texts of the effect generator, its dialog, the slide show and the style folders, kept
// below the styles so that the core of the generator and of the folder commands can use them;
// the window's string table takes them in. They stay exactly as users know them.
#include <array>
#include <string_view>

// kCancel is shared with the tool dialogs.
#include "tools/edit_texts.h"

namespace lwhirl::texts {

// --- The generator run and the slide show ---
inline constexpr const char* kStopGenerator = "Click or press any key to stop effect generator.";
inline constexpr const char* kImageTime = "Image %d,  Time %.2f sec";
inline constexpr const char* kDiagnostic =
    "  -  Free Ressouces: %d%% (loss %d%%)  -  Free Memory %d%% (loss %d%%)";
inline constexpr const char* kFirstPicture = "The 1st picture is calculated. Please wait...";
inline constexpr const char* kShowTitle = "LetterWhirl";
// The maker's web address of the full-screen lines.
inline constexpr const char* kMakerAddress = "www.brasswick.example";

// The preview-size popup of the history list, and the folder list's size submenu.
inline constexpr std::array<const char*, 3> kRandomPreviewMenu = {"&Large preview", "&Medium preview", "&Small preview"};
inline constexpr std::array<const char*, 3> kDirPreviewMenu = {"&Large", "&Medium", "&Small"};

// --- The generator dialog ---
inline constexpr const char* kGeneratorCaption = "Text effect generator";
inline constexpr const char* kGeneratorInfo =
    "The effect generator creates automatically\nnew, random text effects and shows these\non a slide show.";
inline constexpr const char* kVaryGroup = "&Vary the following text properties:";
inline constexpr const char* kGeneratorOptionsGroup = "&Options";
// The twelve groups in the order of the generator flags.
inline constexpr std::array<const char*, 12> kVaryCaptions = {
    "Text color", "Text textur",  "Background color", "Background textur", "Dancing letters", "Text lines as text",
    "Font name",  "Deformation", "Outline",          "3D bevel",          "Shadow",          "Frame"};
inline constexpr const char* kAutoSave = "&Save generated effects to folder:";
inline constexpr const char* kCreatePreviews = "Create preview images:";
inline constexpr std::array<const char*, 3> kPreviewSizes = {"Large", "Medium", "Small"};
inline constexpr const char* kFullScreenMode = "Full screen mode";
inline constexpr const char* kDelayBetween = "&Delay between effects at least:";
inline constexpr const char* kSeconds = "sec";
inline constexpr const char* kStart = "&Start";
inline constexpr const char* kDetailsShow = "&Details >>";
inline constexpr const char* kDetailsHide = "&Details <<";
inline constexpr const char* kHelpButton = "&Help";
inline constexpr const char* kSelectOneGroup = "Please, select at least one text property which should be varied.";

// --- The style folders ---
inline constexpr const char* kNoDocumentsIn = "No LetterWhirl files (.lwh) found in";
inline constexpr const char* kDeleteFile = "Delete file \"%s\"?";
inline constexpr const char* kRenameCaption = "Rename file";
inline constexpr const char* kRenamePrompt = "New filename";
inline constexpr const char* kNotAFileName = "\"%s\" is not a file name.";
inline constexpr const char* kShiftKeyModus = "Shift key modus";
inline constexpr const char* kFileKilobytes = "%d KB";
inline constexpr const char* kItemOfList = "%s    ( %d / %d )";
inline constexpr const char* kDocumentFilter = "LetterWhirl file (*.lwh)";
inline constexpr const char* kMaintainTextAndSize = "Maintain current text and image size ";
inline constexpr const char* kCopyToMenu = "&Copy to...";
inline constexpr const char* kMoveToMenu = "&Move to...";
inline constexpr const char* kDeleteMenu = "&Delete";
inline constexpr const char* kRenameMenu = "&Rename";
inline constexpr const char* kPreviewSizeMenu = "&Preview image size";
// What a folder thumbnail shows in place of a picture.
inline constexpr const char* kThumbnailDamaged = "Damaged document";
inline constexpr const char* kThumbnailNoPreview = "No preview";

}  // namespace lwhirl::texts
