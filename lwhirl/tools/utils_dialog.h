#pragma once
// The utilities that need a window: the folder chooser and the helpers of the combo boxes
// and controls of the panels.
#include <QComboBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>
#include <string_view>

namespace lwhirl {

// The folder dialog titled "Choose folder", starting in `startFolder` (a trailing slash of
// a folder longer than 3 characters removed); the chosen folder, or empty when cancelled.
QString ChooseFolder(QWidget* owner, const QString& startFolder);

// Window style bits the panels clear.
enum WindowStyleBits : unsigned {
  kSelectionRangeStyle = 0x20,  // a track bar's selection range: Qt's sliders never show one
  kBorderStyle = 0x00800000,    // the border of an edit or panel
};
// Clears the style bits of the control: the border goes; a slider's selection range needs
// nothing, as Qt's sliders have none.
void RemoveWindowStyle(QWidget* control, unsigned bits);

// Selects the item whose text equals `text`; when none does, no item is selected and the text
// itself is shown in the box.
void SelectComboText(QComboBox* box, const QString& text);

// -1 for the text "None"; otherwise the integer of all digits and minus signs of the box's
// text in their order. Throws lwhirl::Error when they make no number.
int ComboNumber(const QComboBox* box);
int ComboNumber(const QString& text);

// An editable box of the panels with its items (UTF-8); typed texts are not added as items.
QComboBox* EditableComboBox(QWidget* parent, const char* name, std::span<const std::string_view> items);
// Runs `changed` when an item is chosen, or when a typed text is confirmed with Enter or by
// leaving the box, once for each.
void OnComboValue(QComboBox* box, std::function<void()> changed);

}  // namespace lwhirl
