#pragma once
// Controls carry their numeric id as their object name, "id<N>", so code
// and tests find a control by number (GetDlgItem) as the system's code does
// with its dialog templates.

#include <string>

class QWidget;

namespace ui {

// Gives `control` the id (object name "id<N>") and connects its signals to
// the notifications of its owner (Notify.h); returns the control.
QWidget* SetControlId(QWidget* control, unsigned id);
// The id of a control; 0 when it has none.
unsigned GetDlgCtrlID(const QWidget* control);
// The control with `id` anywhere below `parent`, or null.
QWidget* GetDlgItem(const QWidget* parent, unsigned id);
// The same, as a given widget class (null when the control is of another class).
template <class T>
T* GetDlgItemAs(const QWidget* parent, unsigned id) {
  return dynamic_cast<T*>(GetDlgItem(parent, id));
}
// The object name of control `id`.
std::string ControlName(unsigned id);

// The text of a control (label, button, edit, combo box edit field ...).
std::string GetWindowText(const QWidget* control);
void SetWindowText(QWidget* control, const std::string& text);
// The same by control id below `parent`; nothing / "" when there is no such control.
std::string GetDlgItemText(const QWidget* parent, unsigned id);
void SetDlgItemText(QWidget* parent, unsigned id, const std::string& text);
// Enables or shows control `id`; false when there is no such control.
bool EnableDlgItem(QWidget* parent, unsigned id, bool enable);
bool ShowDlgItem(QWidget* parent, unsigned id, bool show);
// Check state of a check box or radio button: 0, 1 or 2 (indeterminate);
// -1 when the control is not a button.
int IsDlgButtonChecked(const QWidget* parent, unsigned id);
void CheckDlgButton(QWidget* parent, unsigned id, int check);
// Checks `check` and unchecks the other radio buttons with ids first..last.
void CheckRadioButton(QWidget* parent, unsigned first, unsigned last, unsigned check);

}  // namespace ui
