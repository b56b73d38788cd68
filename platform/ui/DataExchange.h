#pragma once
// Data exchange between a dialog's (or form view's) controls and its
// members.  DoDataExchange lists one exchange per control; UpdateData(false)
// runs it towards the controls, UpdateData(true) from the controls with
// validation.  The exchange functions are named as in the class library:
//
//   DDX_Text(dx, 1012, m_cost);             // edit <-> number or text
//   DDV_MinMaxDouble(dx, m_cost, 0, 1e6);   // range of the last exchange
//
// Validation happens only while saving.  A text that is not a number, or a
// value out of range, is reported with the class library's standard message
// through the installed prompter ("Please enter a number.", "Please enter
// an integer between %d and %d.", ...); then the control gets the focus
// (an edit with its whole text selected) and the exchange stops: UpdateData
// returns false and the values read before stay in their members (a value
// refused by a range check has been stored too, as the range check follows
// its exchange).  Writing
// to a control whose text is already the value leaves it untouched, so no
// change notification is sent.

#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

namespace dao {
class OleDate;
}

namespace ui {

class Wnd;

// Thrown by DataExchange::Fail; caught by UpdateData.
class DataExchangeFailure : public std::runtime_error {
 public:
  DataExchangeFailure() : std::runtime_error("data exchange failed") {}
};

class DataExchange {
 public:
  DataExchange(QWidget* dialog, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control `id` (null when the dialog has none), remembered as the
  // control that a failure returns to.
  QWidget* PrepareCtrl(unsigned id);
  QWidget* PrepareEditCtrl(unsigned id);
  // Gives the last prepared control the focus (selecting an edit's text)
  // and stops the exchange.
  [[noreturn]] void Fail();

  const bool m_bSaveAndValidate;
  QWidget* const m_pDlgWnd;
  unsigned m_idLastControl = 0;
  bool m_bEditLastControl = false;
};

// Runs `exchange` over the controls below `form`; false when a value was
// refused (the exchange stopped there).
bool ExchangeData(QWidget* form, bool saveAndValidate, const std::function<void(DataExchange*)>& exchange);

// The standard texts of failed exchanges.
inline constexpr const char* kParseInt = "Please enter an integer.";
inline constexpr const char* kParseUInt = "Please enter a positive integer.";
inline constexpr const char* kParseReal = "Please enter a number.";
inline constexpr const char* kParseIntRange = "Please enter an integer between %s and %s.";
inline constexpr const char* kParseRealRange = "Please enter a number between %s and %s.";
inline constexpr const char* kParseStringSize = "Please enter no more than %d characters.";
inline constexpr const char* kParseDateTime = "Please enter a valid date and/or time.";

// Text of an edit, label, button or combo box.
void DDX_Text(DataExchange* dx, unsigned id, std::string& value);
// Numbers in an edit: integers as "%d", reals with 15 significant digits
// (floats with 6).  Blanks around the number are allowed, nothing else.
void DDX_Text(DataExchange* dx, unsigned id, int& value);
void DDX_Text(DataExchange* dx, unsigned id, long& value);
void DDX_Text(DataExchange* dx, unsigned id, unsigned& value);
void DDX_Text(DataExchange* dx, unsigned id, double& value);
void DDX_Text(DataExchange* dx, unsigned id, float& value);
// A date and time in an edit: "M/d/yyyy", with " h:mm:ss AM" when it has a
// time of day; an empty text is a null date towards the control.
void DDX_Text(DataExchange* dx, unsigned id, dao::OleDate& value);

void DDV_MaxChars(DataExchange* dx, const std::string& value, int maxChars);
void DDV_MinMaxInt(DataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxLong(DataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxUInt(DataExchange* dx, unsigned value, unsigned minValue, unsigned maxValue);
void DDV_MinMaxDouble(DataExchange* dx, double value, double minValue, double maxValue);
void DDV_MinMaxFloat(DataExchange* dx, float value, float minValue, float maxValue);

// Check box: 0, 1 or 2 (indeterminate).
void DDX_Check(DataExchange* dx, unsigned id, int& value);
// Radio group that begins with `id`: the index of the checked button, -1 when none.
void DDX_Radio(DataExchange* dx, unsigned id, int& value);
// List box: towards the control selects the first item that begins with
// the text (any case; nothing changes when none does); from the control
// the selected item's text, "" when none.
void DDX_LBString(DataExchange* dx, unsigned id, std::string& value);
// As DDX_LBString, selecting only an item equal to the text (any case).
void DDX_LBStringExact(DataExchange* dx, unsigned id, std::string& value);
void DDX_LBIndex(DataExchange* dx, unsigned id, int& index);
// Combo box: towards the control selects the first item that begins with
// the text, else puts the text into the edit field; from the control the
// edit field's text, or for a drop-down list the selected item ("" when none).
void DDX_CBString(DataExchange* dx, unsigned id, std::string& value);
void DDX_CBStringExact(DataExchange* dx, unsigned id, std::string& value);
void DDX_CBIndex(DataExchange* dx, unsigned id, int& index);
// Attaches the window object to control `id` the first time.
void DDX_Control(DataExchange* dx, unsigned id, Wnd& control);

// The text of a date in an edit.
std::string DateText(const dao::OleDate& value);

}  // namespace ui
