#pragma once
// Editing the guide lines with the mouse on the picture. The window feeds the mouse and key
// events of its image view (positions in picture pixels) into one CanvasInteraction, which
// runs the hit tests, the drags with their previews, the freehand drawing, the keys and the
// deform popup menu's commands on the engine, and tells the window through CanvasWindow
// what to show: the cursor mode, the status texts, the changed part of the picture and when
// to render. A drag previews on every mouse move by bending the text along the lines as they
// would be (in full quality on small pictures, as the outline elsewhere) and commits, with
// its undo record, when the button is released.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace lwhirl {

enum class MouseButton { Left, Right, Middle };

struct MouseInput {
  GPoint position;  // picture pixels
  MouseButton button = MouseButton::Left;
  bool shift = false;
  bool control = false;
};

enum class CanvasKey { Control, Shift, Left, Up, Right, Down, Other };

// What the interaction asks of the window around the picture.
class CanvasWindow {
 public:
  virtual ~CanvasWindow() = default;
  // Status panel 0 (positions) or 1 (the current action); writing one ends the bar's
  // single-text mode.
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;
  virtual std::string StatusPanel(int panel) const = 0;
  virtual void SetStatusSingleText(const std::string& text) = 0;
  // Back to the two panels, keeping their texts.
  virtual void EndSingleText() {}
  // Cursor mode 1..13 of the image view, or -2 for the standard arrow.
  virtual void SetImageCursor(int mode) = 0;
  // The picture changed inside `area`: show it.
  virtual void PictureChanged(gdi::Rect area) = 0;
  // The two render triggers of the window; both end with CanvasInteraction::DrawOverlay.
  virtual void RecalcAndRender() = 0;
  virtual void RenderIfActive() = 0;
  // Opens the deform popup menu at a picture position (CanvasInteraction::DeformMenu says
  // which entries show).
  virtual void OpenDeformMenu(GPoint at) = 0;
  // The mode buttons of the Deform page, pressed by the program.
  virtual void SelectDrawMode(int mode) = 0;
  virtual bool DeformPageActive() const = 0;
  virtual bool BevelPageActive() const = 0;
  // Draft quality: every render is the outline.
  virtual bool DraftQuality() const = 0;
  // A display failure: counted and reported with the update address by the window.
  virtual void ReportDisplayError(const std::string& message) = 0;
  // A click on the bare window lays the image view out again, scrolled to its start.
  virtual void ResetImageLayout() = 0;
};

// The popup menu's entries, in their order (separators included).
enum DeformMenuEntry : int {
  DeformAddPoint,
  DeformDeletePoint,
  DeformDecreasePoints,
  DeformSeparator1,
  DeformParallel,
  DeformReflected,
  DeformStraighten,
  DeformSeparator2,
  DeformMoveLine,
  DeformEditLine,
  DeformRedrawLine,
  DeformEntryCount
};

struct DeformMenuState {
  std::array<bool, DeformEntryCount> visible{};
  std::array<bool, DeformEntryCount> enabled{};
  std::array<bool, DeformEntryCount> checked{};
};

class CanvasInteraction {
 public:
  // The interaction edits `engine` and draws into `picture`, the bitmap the window shows;
  // both and the window must outlive it.
  CanvasInteraction(TVuzuDO& engine, gdi::Bitmap& picture, CanvasWindow& window);

  // 0 move, 1 edit points, 2 draw both guide lines, 3 redraw the selected line.
  int DrawMode() const { return drawMode_; }
  // The picture's side of choosing a mode on the Deform page: the cursor, and for mode 2 the
  // white picture with its prompt.
  void EnterDrawMode(int mode);
  int CursorMode() const { return cursorMode_; }
  int SetCursorMode(int mode);

  // Mouse and keys on the image view.
  void MouseMove(const MouseInput& input);
  void MouseDown(const MouseInput& input);
  void MouseUp(const MouseInput& input);
  void DoubleClick(const MouseInput& input);
  void KeyDown(CanvasKey key);
  void KeyUp(CanvasKey key);
  // The arrow keys of the preset list move guide points by a pixel; true when consumed.
  bool ArrowKey(CanvasKey key);
  // A press beside the picture, a click on the bare window, the mouse over the bare window.
  void ScrollBoxMouseDown();
  void FormClick();
  void FormMouseMove();
  // A drag that lost its mouse (the window lost the capture) ends where the mouse was last.
  void CancelDrag();
  bool Dragging() const { return drag_.kind != Drag::None; }
  // Both lines are being drawn and the top one is done: the next key or press decides the
  // bottom one, and the window holds back every other input meanwhile.
  bool WaitingForBottomLine() const { return bothLines_ == BothLines::WaitForBottom; }

  // The overlay as the window's renders leave it: drawn again while the guides are shown.
  void DrawOverlay();
  // Shows the overlay in the current mode (entering the Deform page), or only the lines (the
  // Text page).
  void ShowGuides(bool linesOnly);
  // Hides the overlay and renders without it; `resetCursor` gives the image the arrow.
  void HideGuides(bool resetCursor);

  DeformMenuState DeformMenu() const;
  void DeformMenuCommand(int entry);

  // Pictures up to this many pixels preview a drag in full quality, larger ones as outline.
  std::int64_t LivePreviewLimit = 640 * 480;
  // Whether the last drag preview was the outline.
  bool LastPreviewOutline() const { return lastPreviewOutline_; }

 private:
  enum class Drag { None, Move, Scale, Center, Rotate, Point, Freehand };
  enum class BothLines { Idle, Top, WaitForBottom, Bottom };
  // What a drag preview changes, so every move starts from the state before the drag.
  struct Snapshot {
    std::array<std::vector<GPoint>, GuideCount> guides;
    TGuideHandles handles;
    std::int32_t outlineX = 0, outlineY = 0, shadowX = 0, shadowY = 0, shadowBlur = 0, bevelAddPixel = 0;
    std::int16_t outlineInner = 0;
  };
  struct DragState {
    Drag kind = Drag::None;
    GPoint start;
    GPoint offset;
    GPoint position;
    int corner = 0;
    int messages = 0;
    bool axisLock = false;
    bool shift = false, control = false;
    Snapshot before;
    // Freehand drawing
    std::vector<GPoint> stroke;
    std::size_t stored = 0;
    std::vector<GPoint> oldLine;
    bool penPlaced = false;
    GPoint pen;
  };

  bool OnText(GPoint p) const;
  bool InPicture(GPoint p) const;
  GPoint ClampToPicture(GPoint p) const;
  void ShowPositionStatus(GPoint p);
  void ShowPointStatus();
  Snapshot Take() const;
  void Restore(const Snapshot& s);

  void BeginDrag(Drag kind, const MouseInput& input, int corner = 0);
  void DragTo(const MouseInput& input, bool release);
  void EndDrag(const MouseInput& input);
  GPoint OffsetFor(GPoint position) const;
  void ApplyPreview(GPoint position);
  void CommitDrag();
  void RenderPreview();
  void DrawCenterBand();

  bool BeginFreehand();
  void FreehandTo(GPoint position);
  bool FinishFreehand();
  void FinishBothLines(bool bottomDrawn);

  void HoverMoveMode(const MouseInput& input);
  void HoverEditMode(const MouseInput& input);
  bool CtrlOverEditMode(GPoint position);
  void PictureChanged(gdi::Rect area);
  void OverlayChanged();

  TVuzuDO& engine_;
  gdi::Bitmap& picture_;
  CanvasWindow& window_;
  int drawMode_ = 0;
  int cursorMode_ = -2;
  GPoint lastMouse_;
  GPoint menuPosition_;
  DragState drag_;
  BothLines bothLines_ = BothLines::Idle;
  bool lastPreviewOutline_ = false;
};

}  // namespace lwhirl
