#pragma once
// The picture's input and the window's services, without Qt, for the editing on the picture
// (guide lines, handles, drags). The main window turns every mouse and key event of `Image1`
// and its own key events into the calls of ImageInteraction below, in image coordinates,
// and offers ImageWindow to whatever is attached; one interaction is attached at a time.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "gdi/types.h"

namespace lwhirl {

enum class ImageButton { None, Left, Right, Middle };
enum class ImageKey { Other, Left, Up, Right, Down, Shift, Control, Escape, Delete, Return };

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct ImageMouseEvent {
  gdi::Point image;   // in pixels of the picture, y downwards (may lie outside it while dragging)
  gdi::Point window;  // in the main window's client area, as the drags measure
  gdi::Point screen;  // on the screen, for popup menus
  ImageButton button = ImageButton::None;  // the button pressed or released; None for moves
  bool leftHeld = false;
  bool rightHeld = false;
  KeyModifiers modifiers;
};

struct ImageKeyEvent {
  ImageKey key = ImageKey::Other;
  int code = 0;  // the toolkit's key code, for keys without a name here
  KeyModifiers modifiers;
  bool autoRepeat = false;
};

// The registered cursors of the picture: 1 four-way move, 11 and 12 the diagonal sizing
// cursors, 2 to 10 and 13 the program's own; kArrowCursor (and any other number) the arrow.
inline constexpr int kArrowCursor = -2;
inline constexpr int kCursorCount = 13;

// A popup menu entry; a separator has an empty caption.
struct PopupItem {
  std::string caption;
  bool enabled = true;
  bool checked = false;
  bool visible = true;
};

// What the window offers to the editing on the picture.
class ImageWindow {
 public:
  virtual TVuzuDO& Engine() = 0;
  // The canvas on `Image1`'s picture; draw into it, then RepaintImage.
  virtual gdi::Canvas& ImageCanvas() = 0;
  virtual void RepaintImage() = 0;
  // The picture's bounds in the main window's client area (where drags measure from).
  virtual gdi::Rect ImageBoundsInWindow() const = 0;
  virtual void SetImageCursor(int cursor) = 0;
  // Panel 0 (positions) or 1 (what is going on); writing a panel leaves the single-text mode.
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;
  virtual std::string StatusPanel(int panel) const = 0;
  // The status bar's single-text mode with this text.
  virtual void SetStatusText(const std::string& text) = 0;
  // The active page of the page control (texts::PageIndex).
  virtual int ActivePage() const = 0;
  // The render triggers: after a change of the text's shape, and for everything else
  // (`page` -1 always renders, a page index only while that page is active).
  virtual void RecalcAndRender() = 0;
  virtual void RenderIfActive(int page) = 0;
  virtual void RefreshPanels(bool afterNew) = 0;
  // The picture's view laid out again (its scroll position reset with `reset`).
  virtual void LayoutImage(bool reset) = 0;
  // A help popup next to the picture (ShowShortHelp's rule), for a context above 0.
  virtual void ShowShortHelp(int context, int offset) = 0;
  // Runs a popup menu at a screen point; the chosen entry's index, or -1.
  virtual int PopupMenu(const std::vector<PopupItem>& items, gdi::Point screen) = 0;
  virtual KeyModifiers Modifiers() const = 0;
  // The Draft quality button is down: renders show the outline.
  virtual bool DraftQuality() const = 0;
  // A failure to show the picture: counted in the settings and reported once per run with the
  // address of the update page.
  virtual void ReportDisplayError(const std::string& message) = 0;

 protected:
  ~ImageWindow() = default;
};

// The editing on the picture. Each event handler returns true when it used the event.
class ImageInteraction {
 public:
  virtual ~ImageInteraction() = default;
  virtual bool MouseDown(const ImageMouseEvent&) { return false; }
  virtual bool MouseMove(const ImageMouseEvent&) { return false; }
  virtual bool MouseUp(const ImageMouseEvent&) { return false; }
  virtual bool DoubleClick(const ImageMouseEvent&) { return false; }
  // Keys pressed anywhere in the main window, before the focused control sees them.
  virtual bool KeyDown(const ImageKeyEvent&) { return false; }
  virtual bool KeyUp(const ImageKeyEvent&) { return false; }
  // A click beside the picture (in the scroll box) or on the bare window.
  virtual void ClickBesideImage(bool /*onWindow*/) {}
  // The page control is about to leave `page`, or has shown `page`.
  virtual void PageLeaving(int /*page*/) {}
  virtual void PageShown(int /*page*/) {}
  // Called after every render the window asked for, to draw the overlay again when shown.
  virtual void Rendered() {}
};

}  // namespace lwhirl
