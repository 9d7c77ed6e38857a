/*
 * Runs the bevel page, where the user picks a preset, sets four values by slider, edit or step
 * button, or edits the bevel's segment profile by mouse and context menu. The engine's Bevel group
 * is the shared state: handlers change it, and then UpdateBevelPanel copies it back into the
 * controls or DrawBevelProfile redraws the three pictures, either of which can ask the host to
 * render. TBevelImage only paints and forwards its events through callbacks that the panel sets.
 * Mouse positions from the three pictures are turned into the middle picture's coordinates before
 * they are used. Most profile edits pass through EditProfile, which takes an undo record only when
 * something changed.
 */
#include "styles/bevel_panel.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstring>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "engine/image_view_panel.h"
#include "styles/panel_values.h"
#include "styles/presets.h"
#include "tools/bitmap_view_panel.h"
#include "tools/random.h"
#include "tools/transparency_dialog.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr int kColumnWidth = 60;
constexpr int kSidePanelWidth = 246;
constexpr int kTrackDelay = 300;
constexpr int kEditorHelp = 74;
// The cursors of the editor: over a point, and the adding of a point.
constexpr int kPointCursor = 5;
constexpr int kAddCursor = 7;

// Values are positions in MenuItems, in kMenuNames and in the caption table, so the three must
// stay in step. The gaps at 2, 6 and 10 are the separators; 4 and 8 have no name here and are
// reached through the ranges LineItem to ConvexItem and TextFillItem to OtherFillItem.
enum MenuItem : int {
  AddSegmentItem = 0,
  DeleteSegmentItem = 1,
  LineItem = 3,
  ConvexItem = 5,
  TextFillItem = 7,
  OtherFillItem = 9,
  OpacityItem = 11,
};
const char* const kMenuNames[] = {"BevelAddSegmentMenu", "BevelDelSegmentMenu", "", "BevelLineMenu", "BevelConcaveMenu",
                                  "BevelConvexMenu", "", "BevelTextFillMenu", "BevelBGFillMenu", "BevelOtherFillMenu", "",
                                  "TransparencyMenu"};

QString AngleText(int angle) { return QString::number(angle) + Q(styles::DegreeSign); }

}  // namespace

// ------------------------------------------------------------------ the pictures

TBevelImage::TBevelImage(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  // Without tracking Qt sends move events only while a button is down, and the status text and
  // cursor for a point under the mouse would not follow a plain hover.
  setMouseTracking(true);
}

// Replaces the picture and its labels together and leaves the band alone. Since repaint() paints
// before it returns, a visible picture is up to date before DrawBevelProfile goes on to ask for a
// render.
void TBevelImage::Show(const gdi::Bitmap& picture, std::vector<styles::ProfileLabel> labels) {
  image_ = ToImage(picture);
  labels_ = std::move(labels);
  repaint();
}

// Adds to the labels of the last Show. The next Show replaces the whole list, so an added label
// lasts only until the picture is drawn again.
void TBevelImage::AddLabel(styles::ProfileLabel label) {
  labels_.push_back(std::move(label));
  repaint();
}

// Sets the rubber band shown during a drag; an empty list removes it.
void TBevelImage::SetBand(std::vector<QPoint> band) {
  band_ = std::move(band);
  repaint();
}

// Paints from the stored picture, labels and band only, so an expose needs no engine call. The
// band comes last and thus lies over the labels; with fewer than two points there is no line to
// draw.
void TBevelImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  for (const styles::ProfileLabel& label : labels_) {
    const gdi::Rect& r = label.rect;
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    int flags = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop;
    if (label.place == styles::ProfileLabel::BottomLeft) flags = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignBottom;
    if (label.place == styles::ProfileLabel::BottomCentre) flags = Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignBottom;
    painter.setPen(ToQColor(label.color));
    painter.drawText(rect, flags, Q(label.text));
  }
  if (band_.size() >= 2) {
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(band_.data(), static_cast<int>(band_.size()));
  }
}

void TBevelImage::mousePressEvent(QMouseEvent* event) {
  if (pressed) pressed(event);
}
void TBevelImage::mouseMoveEvent(QMouseEvent* event) {
  if (moved) moved(event);
}
void TBevelImage::mouseReleaseEvent(QMouseEvent* event) {
  if (released) released(event);
}
void TBevelImage::contextMenuEvent(QContextMenuEvent* event) {
  if (contextMenu) contextMenu(event);
}
void TBevelImage::resizeEvent(QResizeEvent*) {
  if (resized) resized();
}

// ------------------------------------------------------------------ the page

TBevelPanel::TBevelPanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::BevelPage, parent) {
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  lists_ = new QStackedWidget(this);
  BevelListBox = new TPresetListBox("BevelListBox", 2, lists_);
  BevelImagePanel = new QWidget(lists_);
  BevelImagePanel->setObjectName("BevelImagePanel");
  auto* pictures = new QHBoxLayout(BevelImagePanel);
  pictures->setContentsMargins(0, 0, 0, 0);
  pictures->setSpacing(0);
  LeftBevelImage = new TBevelImage("LeftBevelImage", BevelImagePanel);
  BevelSegmentsImage = new TBevelImage("BevelSegmentsImage", BevelImagePanel);
  RightBevelImage = new TBevelImage("RightBevelImage", BevelImagePanel);
  LeftBevelImage->setFixedWidth(styles::BevelSampleWidth);
  RightBevelImage->setFixedWidth(styles::BevelSampleWidth);
  pictures->addWidget(LeftBevelImage);
  pictures->addWidget(BevelSegmentsImage, 1);
  pictures->addWidget(RightBevelImage);
  lists_->addWidget(BevelListBox);
  lists_->addWidget(BevelImagePanel);
  layout->addWidget(lists_, 1);

  // Pairs each image with its Picture value, so that one set of handlers can serve all three and
  // still know which coordinates it was given.
  const std::pair<TBevelImage*, Picture> images[] = {
      {LeftBevelImage, LeftPicture}, {BevelSegmentsImage, ProfilePicture}, {RightBevelImage, RightPicture}};
  for (auto [image, picture] : images) {
    const Picture p = picture;
    image->pressed = [this, p](QMouseEvent* e) {
      host_.Guarded([&] {
        BevelSegmentsImageMouseDown(p, e->position().toPoint(), e->button(), e->modifiers() & Qt::ControlModifier);
      });
    };
    image->moved = [this, p](QMouseEvent* e) { host_.Guarded([&] { BevelSegmentsImageMouseMove(p, e->position().toPoint()); }); };
    image->released = [this](QMouseEvent* e) { host_.Guarded([&] { BevelSegmentsImageMouseUp(e->button()); }); };
    // The left picture gets no context menu. Elsewhere the menu is refused while a point is being
    // dragged, since drag_.point is then not zero. Preparing the menu and carrying out the choice
    // are guarded separately, and exec() blocks between them; it returns null when the menu is
    // dismissed, and then no item matches.
    if (p != LeftPicture)
      image->contextMenu = [this, p](QContextMenuEvent* e) {
        if (drag_.point) return;
        host_.Guarded([&] { BevelSegmentsPopupMenuPopup(p, e->pos()); });
        QAction* chosen = BevelSegmentsPopupMenu->exec(e->globalPos());
        for (int item = 0; item < static_cast<int>(MenuItems.size()); ++item)
          if (chosen && chosen == MenuItems[item]) host_.Guarded([&] { BevelPopupMenuClick(item); });
      };
  }
  // The pictures are drawn for one exact size, so a new width or height needs a redraw, but the
  // effect itself has not changed and no render is asked for.
  BevelSegmentsImage->resized = [this] {
    if (EditorShown() && IsActive()) host_.Guarded([this] { DrawBevelProfile(false); });
  };

  BevelSegmentsPopupMenu = new QMenu(this);
  BevelSegmentsPopupMenu->setObjectName("BevelSegmentsPopupMenu");
  // Action groups are exclusive by default, so checking one shape or one fill unchecks the others
  // of its group.
  auto* shapes = new QActionGroup(this);
  auto* fills = new QActionGroup(this);
  for (int item = 0; item < static_cast<int>(std::size(texts::kBevelSegmentsMenu)); ++item) {
    const std::string_view caption = texts::kBevelSegmentsMenu[item];
    QAction* action = caption.empty() ? BevelSegmentsPopupMenu->addSeparator() : BevelSegmentsPopupMenu->addAction(Q(caption));
    action->setObjectName(kMenuNames[item]);
    if (item >= LineItem && item <= ConvexItem) shapes->addAction(action)->setCheckable(true);
    if (item >= TextFillItem && item <= OtherFillItem) fills->addAction(action)->setCheckable(true);
    // Separators are stored too, which keeps an action's index equal to its MenuItem value.
    MenuItems.push_back(action);
  }

  BevelPanel = new QWidget(this);
  BevelPanel->setObjectName("BevelPanel");
  BevelPanel->setFixedWidth(kSidePanelWidth);
  auto* column = new QVBoxLayout(BevelPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  BevelprofileSpeedButton = PageButton(BevelPanel, "BevelprofileSpeedButton", "BEVELPROFILE");
  BevelRandomButton = PageButton(BevelPanel, "BevelRandomButton", "RANDOM", {}, false);
  BevelAngleImage = PageButton(BevelPanel, "BevelAngleImage", "BEVELINVERSE", {}, false);
  BevelAngleLabel = new QLabel(BevelPanel);
  BevelAngleLabel->setObjectName("BevelAngleLabel");
  BevelAngleLabel->setMinimumWidth(50);
  // A QLabel has no clicked signal, so eventFilter turns a press on it into the same call as the
  // button beside it.
  BevelAngleLabel->installEventFilter(this);
  for (QToolButton* b : {BevelprofileSpeedButton, BevelRandomButton, BevelAngleImage}) b->setFixedSize(34, 30);
  buttons->addWidget(BevelprofileSpeedButton);
  buttons->addWidget(BevelRandomButton);
  buttons->addStretch(1);
  buttons->addWidget(BevelAngleImage);
  buttons->addWidget(BevelAngleLabel);
  column->addLayout(buttons);

  HeightRow = new TTrackRow({"BevelHeightTrackBar", "BevelHeightEdit", "BevelSpeedButton1", "BevelSpeedButton2"}, 1, 500,
                            20, Q(texts::kBevelRowCaptions[0]), BevelPanel);
  SizeRow = new TTrackRow({"BevelSizeTrackBar", "BevelSizeEdit", "BevelSpeedButton3", "BevelSpeedButton4"}, 1, 100, 10,
                          Q(texts::kBevelRowCaptions[1]), BevelPanel);
  AddPixelRow = new TTrackRow({"BevelAddPixelTrackBar", "BevelAddPixelEdit", "BevelSpeedButton5", "BevelSpeedButton6"},
                              0, 50, 10, Q(texts::kBevelRowCaptions[2]), BevelPanel);
  AngleRow = new TTrackRow({"BevelAngleTrackBar", "BevelAngleEdit"}, -180, 180, 45, Q(texts::kBevelRowCaptions[3]), BevelPanel);
  // Must exist before the loop below, which hands it every row's slider to watch.
  dragRender_ = new TDragRender(this, [this](bool) {
    if (IsActive()) host_.Guarded([this] { UpdateBevelPanel(focusWidget(), true); });
  });
  // Numbers the step buttons in row order, minus before plus: height 1 and 2, size 3 and 4, outer
  // width 5 and 6. The angle row is built without step buttons, so its null pointers are skipped
  // and use up no number. StepBevel gets this number to know what to change.
  int tag = 1;
  for (TTrackRow* row : Rows()) {
    column->addWidget(row);
    dragRender_->Watch(row->Track);
    connect(row->Track, &QSlider::valueChanged, this, [this, row] { host_.Guarded([&] { BevelTrackBarChange(row->Track); }); });
    row->Edit->installEventFilter(this);
    for (QToolButton* step : {row->Minus, row->Plus}) {
      if (!step) continue;
      connect(step, &QToolButton::clicked, this, [this, tag] { host_.Guarded([&] { BevelTrackbarSpeedButtonClick(tag); }); });
      ++tag;
    }
  }
  column->addStretch(1);
  layout->addWidget(BevelPanel);

  connect(BevelListBox, &TPresetListBox::Clicked, this, [this](int row) { host_.Guarded([&] { BevelListBoxClick(row); }); });
  connect(BevelprofileSpeedButton, &QToolButton::clicked, this, [this] { host_.Guarded([this] { BevelprofileSpeedButtonClick(); }); });
  connect(BevelRandomButton, &QToolButton::clicked, this, [this] { host_.Guarded([this] { BevelRandomButtonClick(); }); });
  connect(BevelAngleImage, &QToolButton::clicked, this, [this] { host_.Guarded([this] { BevelAngleLabelClick(); }); });
}

// The null sender makes UpdateBevelPanel rewrite every row and choose the list row itself. Row 0
// for a new document therefore has to be set after that call, or it could be overwritten.
void TBevelPanel::RefreshFromEngine(bool afterNew) {
  UpdateBevelPanel(nullptr, false);
  if (afterNew) BevelListBox->setCurrentRow(0);
  BevelAngleLabel->setText(host_.Engine().Bevel.BevelInverse == -1 ? Q(texts::kBevelInverse) : QString());
  if (EditorShown() && IsActive()) DrawBevelProfile(false);
}

// The side panel holds the button that closes the profile editor. When it is hidden the page goes
// back to the preset list, as the user would otherwise have no button to leave the editor.
void TBevelPanel::ExpertModeChanged(bool on) {
  BevelPanel->setVisible(on);
  if (!on && EditorShown()) {
    BevelprofileSpeedButton->setChecked(false);
    ShowEditor(false);
  }
}

void TBevelPanel::ArrangeColumns(int) { BevelListBox->ArrangeColumns(kColumnWidth); }

void TBevelPanel::DelayedRender() { UpdateBevelPanel(QApplication::focusWidget(), true); }

// Redraws while the page was inactive were skipped, so the pictures are brought up to date when it
// is shown again.
void TBevelPanel::Shown() {
  if (EditorShown()) DrawBevelProfile(false);
}

void TBevelPanel::ShowEditor(bool shown) { lists_->setCurrentWidget(shown ? BevelImagePanel : static_cast<QWidget*>(BevelListBox)); }

// The list box is passed as sender, which is not null, so UpdateBevelPanel refreshes the rows but
// keeps the row just selected.
void TBevelPanel::BevelListBoxClick(int row) {
  styles::ApplyBevelPreset(host_.Session(), row);
  BevelListBox->setCurrentRow(row);
  UpdateBevelPanel(BevelListBox, IsActive());
}

// Copies the engine's values into the controls and optionally renders. The sender says what not to
// touch: a slider leaves all slider positions alone, a line edit leaves all texts alone so that
// typing is not disturbed, and null also resets the preset list.
void TBevelPanel::UpdateBevelPanel(QObject* sender, bool render) {
  if (!filled_) {
    // The preset names are filled in once, on the first update, before a row can be selected
    // below.
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::BevelPresetCount; ++p) items.push_back(styles::PresetItemName(styles::PresetList::Bevel, p));
    BevelListBox->SetItems(items);
  }
  TVuzuDO& e = host_.Engine();
  const TBevelGroup& b = e.Bevel;
  if (!sender) {
    BevelListBox->clearSelection();
    // Row 0 stands for a switched-off bevel. With the bevel on, no row is chosen, because the
    // values need not match a preset.
    BevelListBox->setCurrentRow(e.BevelOn() ? -1 : 0);
  }
  const int values[] = {b.BevelHeight, b.BevelSize, b.BevelAddPixel, b.BevelAngle};
  const QString texts[] = {QString::number(b.BevelHeight), QString::number(b.BevelSize) + "%",
                           QString::number(b.BevelAddPixel), AngleText(b.BevelAngle)};
  const auto rows = Rows();
  for (int i = 0; i < 4; ++i) {
    if (!qobject_cast<QSlider*>(sender)) rows[i]->ShowPosition(values[i]);
    if (!qobject_cast<QLineEdit*>(sender)) rows[i]->ShowText(texts[i]);
  }
  if (render) {
    // The distance map depends on the outer width and has to go before the render that would use
    // it. A drag needs the second test: BevelTrackBarChange has already updated lastAddPixel_ by
    // the time the render comes.
    if (b.BevelAddPixel != lastAddPixel_ || sender == AddPixelRow->Track) e.DiscardDistanceMap();
    host_.RenderIfActive(this);
  }
  // Updated even without a render, so a width loaded from the engine counts as known and does not
  // discard the map later.
  lastAddPixel_ = b.BevelAddPixel;
}

// Stores the moved slider's value and refreshes the texts without rendering. The render comes
// either from the drag helper, if it takes the change, or from the host's delayed calculation,
// which is started only while this page is active.
void TBevelPanel::BevelTrackBarChange(QSlider* track) {
  TVuzuDO& e = host_.Engine();
  TBevelGroup& b = e.Bevel;
  const int p = track->value();
  if (track == HeightRow->Track) b.BevelHeight = p;
  if (track == SizeRow->Track) b.BevelSize = p;
  if (track == AddPixelRow->Track) {
    if (p > 0) e.EnsureBevel();
    // The outer width grows the letters' mask, however the change is rendered.
    if (p != b.BevelAddPixel) e.DiscardDistanceMap();
    // Stored after the comparison above; the other way round the values would always be equal and
    // the map would never be discarded here.
    b.BevelAddPixel = p;
  }
  if (track == AngleRow->Track) b.BevelAngle = p;
  e.BevelDirty = 1;
  UpdateBevelPanel(track, false);
  if (!dragRender_->Changed(track) && IsActive()) host_.StartDelayedCalc(kTrackDelay);
}

void TBevelPanel::BevelTrackbarSpeedButtonClick(int tag) {
  styles::StepBevel(host_.Engine(), tag);
  // Takes the focus out of a line edit or slider. The panel itself is the sender, so both the
  // positions and the texts of all rows are rewritten.
  setFocus();
  UpdateBevelPanel(this, true);
}

// Runs on every key release in an edit, but only a changed, non-empty text counts. Clearing the
// modified flag keeps arrow keys or Tab from rendering again. An emptied field leaves the engine's
// value until something is typed.
void TBevelPanel::BevelEditKeyUp(QLineEdit* edit) {
  if (!edit->isModified() || edit->text().isEmpty()) return;
  edit->setModified(false);
  // Reads all four edits, not just the changed one, with their texts as shown, so "50%" arrives
  // with its percent sign.
  styles::ReadBevelEdits(host_.Engine(), {S(HeightRow->Edit->text()), S(SizeRow->Edit->text()),
                                          S(AddPixelRow->Edit->text()), S(AngleRow->Edit->text())});
  UpdateBevelPanel(edit, true);
}

void TBevelPanel::BevelAngleLabelClick() {
  QApplication::beep();
  std::int16_t& inverse = host_.Engine().Bevel.BevelInverse;
  // Flips between 1 and -1; the negation is done in int, hence the cast back to 16 bits.
  inverse = static_cast<std::int16_t>(-inverse);
  BevelAngleLabel->setText(inverse == -1 ? Q(texts::kBevelInverse) : QString());
  host_.Engine().BevelDirty = 1;
  UpdateBevelPanel(BevelAngleLabel, true);
}

void TBevelPanel::BevelprofileSpeedButtonClick() {
  if (EditorShown()) {
    ShowEditor(true);
    DrawBevelProfile();
    host_.ShowShortHelp(this, kEditorHelp, 1);
    // The hint has to be added after DrawBevelProfile, whose Show would replace it. It goes away
    // with the next redraw.
    const int x = ScaleRound(BevelSegmentsImage->width(), 1, 3);
    BevelSegmentsImage->AddLabel({std::string(texts::kBevelProfileClick), {x, 3, BevelSegmentsImage->width(), 30},
                                  styles::ProfileLabel::TopLeft, 0});
  } else {
    ShowEditor(false);
    BevelListBox->clearSelection();
    BevelListBox->setCurrentRow(-1);
  }
}

void TBevelPanel::BevelRandomButtonClick() {
  if (!EditorShown()) {
    // The button's check and the visible page are changed together, here as in ExpertModeChanged,
    // so that the two do not disagree.
    BevelprofileSpeedButton->setChecked(true);
    ShowEditor(true);
  }
  TVuzuDO& e = host_.Engine();
  e.SetUndoRecord(9);
  BevelListBox->clearSelection();
  BevelListBox->setCurrentRow(-1);
  Randomize();
  styles::MakeRandomBevelProfile(e);
  DrawBevelProfile();
}

// Draws all three pictures from the middle one's size and hands their labels over. Callers pass
// false when only the view is out of date, as after a resize, and otherwise the effect is rendered
// too.
void TBevelPanel::DrawBevelProfile(bool render) {
  TVuzuDO& e = host_.Engine();
  const QSize size = BevelSegmentsImage->size();
  styles::BevelProfilePictures pictures =
      styles::DrawBevelProfile(e, size.width(), size.height(), FromQColor(palette().color(QPalette::Button)));
  LeftBevelImage->Show(pictures.left, std::move(pictures.leftLabels));
  BevelSegmentsImage->Show(pictures.profile, std::move(pictures.profileLabels));
  RightBevelImage->Show(pictures.right, std::move(pictures.rightLabels));
  if (render) host_.RenderIfActive(this);
}

// ------------------------------------------------------------------ the profile editor

QPoint TBevelPanel::InProfile(Picture picture, QPoint at) const {
  if (picture == LeftPicture) return LeftBevelImage->mapTo(BevelImagePanel, at) - BevelSegmentsImage->pos();
  if (picture == RightPicture) return RightBevelImage->mapTo(BevelImagePanel, at) - BevelSegmentsImage->pos();
  return at;
}

// Lets the change work on a copy. If it returns false the engine is untouched and no undo record
// is made; otherwise SetUndoRecord is called while the engine still holds the old profile, and
// only then is the copy stored.
bool TBevelPanel::EditProfile(const std::function<bool(TBevelGroup&)>& change) {
  TVuzuDO& e = host_.Engine();
  TBevelGroup changed = e.Bevel;
  if (!change(changed)) return false;
  e.SetUndoRecord(9);
  e.Bevel = changed;
  e.BevelDirty = 1;
  return true;
}

void TBevelPanel::SetAdding(bool adding) {
  adding_ = adding;
  BevelSegmentsImage->setCursor(RegisteredCursor(adding ? kAddCursor : 0));
}

void TBevelPanel::BevelSegmentsImageMouseMove(Picture picture, QPoint at) {
  const QPoint p = InProfile(picture, at);
  const int W = BevelSegmentsImage->width(), H = BevelSegmentsImage->height();
  const TBevelGroup& b = host_.Engine().Bevel;
  // During a drag the engine's profile stays as it is; only the band and the status text follow
  // the mouse. Point 0 means that no drag is running, so drag_.point - 1 below is at least 0.
  if (drag_.point) {
    const gdi::Point m = styles::DragBevelPosition(b, W, H, drag_.point, {p.x(), p.y()});
    drag_.at = {m.x, m.y};
    // The band runs from the previous point over the dragged position to the next point. With 4
    // segments, dragging point 2 joins 1, the mouse and 3; point 4 has no successor, so its own
    // stored position ends the band.
    const gdi::Point previous = styles::BevelPointPosition(b, drag_.point - 1, W, H);
    const gdi::Point next =
        styles::BevelPointPosition(b, drag_.point == b.BevelSegmentCount ? drag_.point : drag_.point + 1, W, H);
    BevelSegmentsImage->SetBand({{previous.x, previous.y}, drag_.at, {next.x, next.y}});
    host_.SetStatusPanel(1, Q(styles::DragBevelStatus(drag_.point, m, W, H)));
    return;
  }
  // Leaving here keeps the adding cursor, which the hover code below would replace.
  if (adding_) return;
  const int point = styles::FindBevelPoint(b, W, H, {p.x(), p.y()});
  host_.SetStatusPanel(1, point < 0 ? QString() : Q(styles::BevelPointStatus(b, point)));
  // Indexed by the Picture value, so the order must be that of the enumeration.
  QWidget* images[] = {LeftBevelImage, BevelSegmentsImage, RightBevelImage};
  images[picture]->setCursor(RegisteredCursor(point < 0 ? 0 : kPointCursor));
}

void TBevelPanel::BevelSegmentsImageMouseDown(Picture picture, QPoint at, Qt::MouseButton button, bool control) {
  const QPoint p = InProfile(picture, at);
  const int W = BevelSegmentsImage->width(), H = BevelSegmentsImage->height();
  // Kept in middle-picture coordinates for the delete entry, which runs after the menu has closed
  // and has no mouse position of its own.
  if (button == Qt::RightButton) rightPress_ = p;
  // Any button adds a point in adding mode or with Ctrl held. The mode ends after one press, even
  // if no point could be added.
  if (adding_ || control) {
    EditProfile([&](TBevelGroup& b) { return styles::AddBevelPoint(b, W, H, {p.x(), p.y()}); });
    SetAdding(false);
    DrawBevelProfile();
    return;
  }
  if (button != Qt::LeftButton) return;
  const int point = styles::FindBevelPoint(host_.Engine().Bevel, W, H, {p.x(), p.y()});
  if (point < 0) {
    host_.SetStatusText(Q(texts::kBevelLineStyle));
    return;
  }
  drag_ = {point, p};
  // Shows the band and status at once, before the mouse moves. The position is already converted,
  // so ProfilePicture is passed; the original picture would convert it a second time.
  BevelSegmentsImageMouseMove(ProfilePicture, p);
}

void TBevelPanel::BevelSegmentsImageMouseUp(Qt::MouseButton button) {
  if (!drag_.point || (button != Qt::LeftButton && button != Qt::RightButton)) return;
  // The drag is ended before the edit, so nothing below can leave it running. The drop uses the
  // position last shown by the band, not that of the release.
  const PointDrag drop = drag_;
  drag_ = {};
  BevelSegmentsImage->SetBand({});
  const int W = BevelSegmentsImage->width(), H = BevelSegmentsImage->height();
  EditProfile([&](TBevelGroup& b) {
    const TBevelGroup before = b;
    styles::DropBevelPoint(b, W, H, drop.point, {drop.at.x(), drop.at.y()});
    // A drop that leaves the group unchanged byte for byte counts as no edit and makes no undo
    // record.
    return std::memcmp(&before, &b, sizeof b) != 0;
  });
  DrawBevelProfile();
}

void TBevelPanel::BevelSegmentsPopupMenuPopup(Picture picture, QPoint at) {
  const QPoint p = InProfile(picture, at);
  const TBevelGroup& b = host_.Engine().Bevel;
  const styles::SegmentMenuState menu =
      styles::SegmentMenuAt(b, styles::SegmentUnderCursor(b, BevelSegmentsImage->width(), {p.x(), p.y()}));
  // Where only the opacity applies, all entries above it are hidden, separators included.
  for (int item = 0; item < OpacityItem; ++item) MenuItems[item]->setVisible(menu.allEntries);
  // Shapes count from 1 and fills from 0: shape 2 checks item 3 + 2 - 1 = 4, and fill 2 checks
  // item 7 + 2 = 9. Values outside these ranges leave the earlier check mark.
  if (menu.shape >= 1 && menu.shape <= 3) MenuItems[LineItem + menu.shape - 1]->setChecked(true);
  if (menu.fill >= 0 && menu.fill <= 2) MenuItems[TextFillItem + menu.fill]->setChecked(true);
  MenuItems[OpacityItem]->setText(Q(texts::Format(texts::kBevelOpacityMenu, menu.opacity)));
  // Remembered for BevelPopupMenuClick, as the cursor has moved on by the time an entry is chosen.
  menuSegment_ = menu.segment;
}

void TBevelPanel::BevelPopupMenuClick(int item) {
  if (item == AddSegmentItem) return BevelAddSegmentMenuClick();
  if (item == DeleteSegmentItem) return BevelDelSegmentMenuClick();
  const int segment = menuSegment_;
  if (item >= LineItem && item <= ConvexItem) {
    EditProfile([&](TBevelGroup& b) {
      // The reverse of the mapping used when the menu opens: items 3, 4 and 5 become shapes 1, 2
      // and 3.
      styles::SetSegmentShape(b, segment, item - LineItem + 1);
      return true;
    });
  } else if (item == OpacityItem) {
    // The dialog applies every choice at once; the profile picture (and the effect) follow it.
    TTransparenzForm dialog(host_.Engine(), std::clamp(segment, 0, 10), &host_.Settings(), {}, [this] {
      host_.Engine().BevelDirty = 1;
      DrawBevelProfile();
    }, window());
    dialog.exec();
    // The dialog's callback has already redrawn the profile for each change, so the redraw at the
    // end is skipped.
    return;
  } else if (item >= TextFillItem && item <= OtherFillItem) {
    const int fill = item - TextFillItem;
    // White is also what the first two fills pass on; only the third asks for a colour.
    TColor color = gdi::Rgb(255, 255, 255);
    if (fill == 2) {
      // A cancelled dialog leaves the segment white.
      const TColor old = host_.Engine().Bevel.BevelSegments[std::clamp(segment, 0, 10)].SegmentColor;
      color = host_.ChooseColor(old).value_or(gdi::Rgb(255, 255, 255));
    }
    EditProfile([&](TBevelGroup& b) {
      styles::SetSegmentFill(b, segment, fill, color);
      return true;
    });
  } else {
    return;
  }
  DrawBevelProfile();
}

// Adds nothing yet: the next press in one of the pictures supplies the position.
void TBevelPanel::BevelAddSegmentMenuClick() {
  host_.Engine().BevelDirty = 1;
  SetAdding(true);
}

void TBevelPanel::BevelDelSegmentMenuClick() {
  host_.Engine().BevelDirty = 1;
  const int W = BevelSegmentsImage->width(), H = BevelSegmentsImage->height();
  const QPoint pressed = rightPress_;
  const int segment = menuSegment_;
  // Passes both the right-click position and the segment under it. If DeleteBevelPoint returns
  // false, the profile and the undo records stay as they are.
  EditProfile([&](TBevelGroup& b) { return styles::DeleteBevelPoint(b, W, H, {pressed.x(), pressed.y()}, segment); });
  SetAdding(false);
  DrawBevelProfile();
}

// Serves the four edits and the inverse label. Key release is used because the edit's text then
// already holds the typed character. The event still goes on to the base class, so normal handling
// is not cut off.
bool TBevelPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) host_.Guarded([&] { BevelEditKeyUp(edit); });
  if (watched == BevelAngleLabel && event->type() == QEvent::MouseButtonPress)
    host_.Guarded([this] { BevelAngleLabelClick(); });
  return TEffectPanel::eventFilter(watched, event);
}

}  // namespace lwhirl
