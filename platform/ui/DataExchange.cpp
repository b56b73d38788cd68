/*
 * Each exchange works in one of two directions, chosen by m_bSaveAndValidate: towards the controls
 * it writes the member's value; from them it reads, parses and checks. Exchanges first prepare
 * their control through PrepareCtrl or PrepareEditCtrl, which records its id. A parse failure or a
 * later DDV check calls Fail, which refocuses that recorded control and throws
 * DataExchangeFailure; ExchangeData turns the throw into false. So a DDV call must follow the DDX
 * of its own control, and nothing after a failure runs.
 */
#include "platform/ui/DataExchange.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/db/OleDate.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

namespace ui {

namespace {

// Every failure message goes through the system message box with an OK button and the exclamation
// icon.
void Complain(const std::string& text) { sys::MessageBox(text, sys::MB_OK | sys::MB_ICONEXCLAMATION); }

// The text of control `id`, read while saving; the control becomes the one a
// failure returns to.
std::string ReadText(DataExchange* dx, unsigned id) { return GetWindowText(dx->PrepareEditCtrl(id)); }

// Writes only a changed text, so an unchanged control sends no notification.
void WriteText(DataExchange* dx, unsigned id, const std::string& text) {
  QWidget* control = dx->PrepareEditCtrl(id);
  if (control && GetWindowText(control) != text) SetWindowText(control, text);
}

// True when the rest of the string is only whitespace, the empty rest included; this lets blanks
// trail a number.
bool IsBlank(const char* p) {
  for (; *p; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) return false;
  return true;
}

// Accepts base-10 text such as "  -42 ", and refuses "", "12abc" and values beyond long long;
// callers check the narrower range of their type.
bool ParseLong(const std::string& text, long long& out) {
  const char* begin = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  if (!*begin) return false;
  char* end = nullptr;
  // errno is cleared first because strtoll only sets it on overflow and never clears it.
  errno = 0;
  out = std::strtoll(begin, &end, 10);
  return end != begin && errno != ERANGE && IsBlank(end);
}

bool ParseReal(const std::string& text, double& out) {
  const char* begin = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  if (!*begin) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(begin, &end);
  // Refuses trailing text, an ERANGE report, and the spelled-out "inf" or "nan", which strtod
  // accepts but isfinite does not.
  return end != begin && IsBlank(end) && std::isfinite(out) && errno != ERANGE;
}

// Towards the control the value is formatted with `format`; from it the text is parsed as long
// long and checked against [lo, hi]. For example, "3000000000" for an int exceeds INT_MAX and
// fails with `message`.
template <class T>
void ExchangeInteger(DataExchange* dx, unsigned id, T& value, const char* format, long long lo, long long hi,
                     const char* message) {
  if (!dx->m_bSaveAndValidate) {
    WriteText(dx, id, sys::strprintf(format, value));
    return;
  }
  long long parsed = 0;
  if (!ParseLong(ReadText(dx, id), parsed) || parsed < lo || parsed > hi) {
    Complain(message);
    dx->Fail();
  }
  // Reached only on success, since Fail throws; the cast is exact because parsed lies within
  // lo..hi.
  value = static_cast<T>(parsed);
}

template <class T>
void ExchangeReal(DataExchange* dx, unsigned id, T& value, int digits) {
  if (!dx->m_bSaveAndValidate) {
    // %.*g with DBL_DIG (15) significant digits, so 0.1 shows as "0.1" and not as its full binary
    // expansion.
    WriteText(dx, id, sys::strprintf("%.*g", digits, static_cast<double>(value)));
    return;
  }
  double parsed = 0;
  if (!ParseReal(ReadText(dx, id), parsed)) {
    Complain(kParseReal);
    dx->Fail();
  }
  value = static_cast<T>(parsed);
}

// `message` takes the bounds as two %s already formatted by the caller, so one routine serves
// integer and real ranges.
void FailRange(DataExchange* dx, const char* message, const std::string& lo, const std::string& hi) {
  Complain(sys::strprintf(message, lo.c_str(), hi.c_str()));
  dx->Fail();
}

// Null when the control is missing or is not a button; callers then skip the exchange without a
// message.
QAbstractButton* Button(DataExchange* dx, unsigned id) {
  return qobject_cast<QAbstractButton*>(dx->PrepareCtrl(id));
}

}  // namespace

// Records the id even when the dialog has no such control, so a later failure focuses nothing but
// still throws.
QWidget* DataExchange::PrepareCtrl(unsigned id) {
  m_idLastControl = id;
  m_bEditLastControl = false;
  return GetDlgItem(m_pDlgWnd, id);
}

QWidget* DataExchange::PrepareEditCtrl(unsigned id) {
  QWidget* control = PrepareCtrl(id);
  m_bEditLastControl = true;
  return control;
}

// Looks the control up again by id instead of holding a pointer. For an edit, it selects the whole
// text in a line edit, either text edit, or an editable combo box's line edit.
void DataExchange::Fail() {
  if (QWidget* control = GetDlgItem(m_pDlgWnd, m_idLastControl)) {
    control->setFocus(Qt::OtherFocusReason);
    if (m_bEditLastControl) {
      if (auto* e = qobject_cast<QLineEdit*>(control)) e->selectAll();
      else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) p->selectAll();
      else if (auto* t = qobject_cast<QTextEdit*>(control)) t->selectAll();
      else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit()) c->lineEdit()->selectAll();
    }
  }
  // Unwinds out of the exchange function, so no later exchange runs; values already stored in
  // members stay.
  throw DataExchangeFailure();
}

// A fresh DataExchange for each run, so last-control state never carries over; only
// DataExchangeFailure is caught, and other exceptions pass through.
bool ExchangeData(QWidget* form, bool saveAndValidate, const std::function<void(DataExchange*)>& exchange) {
  DataExchange dx(form, saveAndValidate);
  try {
    exchange(&dx);
  } catch (const DataExchangeFailure&) {
    return false;
  }
  return true;
}

void DDX_Text(DataExchange* dx, unsigned id, std::string& value) {
  if (dx->m_bSaveAndValidate) value = ReadText(dx, id);
  else WriteText(dx, id, value);
}

void DDX_Text(DataExchange* dx, unsigned id, int& value) {
  ExchangeInteger(dx, id, value, "%d", INT_MIN, INT_MAX, kParseInt);
}

void DDX_Text(DataExchange* dx, unsigned id, long& value) {
  ExchangeInteger(dx, id, value, "%ld", LONG_MIN, LONG_MAX, kParseInt);
}

void DDX_Text(DataExchange* dx, unsigned id, unsigned& value) {
  // A lower bound of 0 refuses "-1" with the positive-integer message, because strtoll parses it
  // as -1 instead of wrapping it.
  ExchangeInteger(dx, id, value, "%u", 0, UINT_MAX, kParseUInt);
}

void DDX_Text(DataExchange* dx, unsigned id, double& value) { ExchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(DataExchange* dx, unsigned id, float& value) { ExchangeReal(dx, id, value, FLT_DIG); }

void DDX_Text(DataExchange* dx, unsigned id, dao::OleDate& value) {
  if (!dx->m_bSaveAndValidate) {
    WriteText(dx, id, DateText(value));
    return;
  }
  // Any text that Parse reports as not valid is refused, and `value` keeps its old date.
  const dao::OleDate parsed = dao::OleDate::Parse(ReadText(dx, id));
  if (!parsed.IsValid()) {
    Complain(kParseDateTime);
    dx->Fail();
  }
  value = parsed;
}

void DDV_MaxChars(DataExchange* dx, const std::string& value, int maxChars) {
  // Towards the control this only limits an edit's length, using the last prepared control, so it
  // must follow that control's DDX_Text.
  if (!dx->m_bSaveAndValidate) {
    // Typing stops at the limit; a longer text already there stays whole
    // (so nothing is cut unseen) and is refused when it is taken.
    if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(dx->m_pDlgWnd, dx->m_idLastControl)))
      e->setMaxLength(std::max(maxChars, static_cast<int>(e->text().size())));
    return;
  }
  // Checks the `value` just read; for example, a 12-character text with maxChars 10 fails.
  if (static_cast<int>(value.size()) > maxChars) {
    Complain(sys::strprintf(kParseStringSize, maxChars));
    dx->Fail();
  }
}

void DDV_MinMaxInt(DataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    FailRange(dx, kParseIntRange, std::to_string(minValue), std::to_string(maxValue));
}

void DDV_MinMaxLong(DataExchange* dx, long value, long minValue, long maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    FailRange(dx, kParseIntRange, std::to_string(minValue), std::to_string(maxValue));
}

void DDV_MinMaxUInt(DataExchange* dx, unsigned value, unsigned minValue, unsigned maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    FailRange(dx, kParseIntRange, std::to_string(minValue), std::to_string(maxValue));
}

void DDV_MinMaxDouble(DataExchange* dx, double value, double minValue, double maxValue) {
  // Bounds print with 15 significant digits, so 1e6 appears as "1000000".
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    FailRange(dx, kParseRealRange, sys::strprintf("%.*g", DBL_DIG, minValue),
              sys::strprintf("%.*g", DBL_DIG, maxValue));
}

void DDV_MinMaxFloat(DataExchange* dx, float value, float minValue, float maxValue) {
  if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue))
    FailRange(dx, kParseRealRange, sys::strprintf("%.*g", FLT_DIG, static_cast<double>(minValue)),
              sys::strprintf("%.*g", FLT_DIG, static_cast<double>(maxValue)));
}

// Reads 0, 1 or 2 through IsDlgButtonChecked and writes with CheckDlgButton; a missing or
// non-button control leaves both the value and the control untouched.
void DDX_Check(DataExchange* dx, unsigned id, int& value) {
  if (!Button(dx, id)) return;
  if (dx->m_bSaveAndValidate) value = IsDlgButtonChecked(dx->m_pDlgWnd, id);
  else CheckDlgButton(dx->m_pDlgWnd, id, value);
}

void DDX_Radio(DataExchange* dx, unsigned id, int& value) {
  QAbstractButton* first = Button(dx, id);
  if (!first) return;
  // `value` is a position in the list that RadioGroup returns for `first`.
  const std::vector<QAbstractButton*> group = RadioGroup(first);
  // -1 stays when no button is checked; when several are checked, the last one wins.
  if (dx->m_bSaveAndValidate) value = -1;
  for (size_t i = 0; i < group.size(); ++i) {
    if (dx->m_bSaveAndValidate) {
      if (group[i]->isChecked()) value = static_cast<int>(i);
    } else {
      const bool exclusive = group[i]->autoExclusive();
      // Auto-exclusivity is off while setting, so a button can be unchecked and a value outside
      // the group clears every button; each button's own setting is restored afterwards.
      group[i]->setAutoExclusive(false);
      group[i]->setChecked(static_cast<int>(i) == value);
      group[i]->setAutoExclusive(exclusive);
    }
  }
}

namespace {

template <class Box>
bool Attach(Box& box, DataExchange* dx, unsigned id) {
  return box.Attach(dx->PrepareCtrl(id));
}

std::string SelectedText(const ListBox& box) {
  const int index = box.GetCurSel();
  return index >= 0 ? box.GetText(index) : std::string();
}

}  // namespace

void DDX_LBString(DataExchange* dx, unsigned id, std::string& value) {
  ListBox box;
  if (!Attach(box, dx, id)) return;
  if (dx->m_bSaveAndValidate) {
    value = SelectedText(box);
  } else if (box.IsMultiSelect()) {
    const int index = box.FindString(-1, value);
    if (index >= 0) {
      box.SetSel(index, true);
      box.SetCaretIndex(index);
    }
  } else {
    box.SelectString(-1, value);
  }
}

void DDX_LBStringExact(DataExchange* dx, unsigned id, std::string& value) {
  ListBox box;
  if (!Attach(box, dx, id)) return;
  if (dx->m_bSaveAndValidate) {
    value = SelectedText(box);
  } else if (const int index = box.FindStringExact(-1, value); index >= 0) {
    if (box.IsMultiSelect()) box.SetSel(index, true);
    else box.SetCurSel(index);
  }
}

void DDX_LBIndex(DataExchange* dx, unsigned id, int& index) {
  ListBox box;
  if (!Attach(box, dx, id)) return;
  if (dx->m_bSaveAndValidate) index = box.GetCurSel();
  else box.SetCurSel(index);
}

namespace {

void ReadCombo(ComboBox& box, std::string& value) {
  // An editable combo yields its edit text even when that matches no item; a drop-down list yields
  // the selected item's text.
  if (box.Box()->isEditable()) {
    value = box.GetWindowText();
  } else {
    const int index = box.GetCurSel();
    value = index >= 0 ? box.GetLBText(index) : std::string();
  }
}

}  // namespace

void DDX_CBString(DataExchange* dx, unsigned id, std::string& value) {
  ComboBox box;
  if (!Attach(box, dx, id)) return;
  // Fail selects the edit text only for an editable combo; a drop-down list is just focused.
  dx->m_bEditLastControl = box.Box()->isEditable();
  if (dx->m_bSaveAndValidate) ReadCombo(box, value);
  else if (box.SelectString(-1, value) < 0) box.SetWindowText(value);
}

void DDX_CBStringExact(DataExchange* dx, unsigned id, std::string& value) {
  ComboBox box;
  if (!Attach(box, dx, id)) return;
  dx->m_bEditLastControl = box.Box()->isEditable();
  if (dx->m_bSaveAndValidate) {
    ReadCombo(box, value);
  } else if (const int index = box.FindStringExact(-1, value); index >= 0) {
    box.SetCurSel(index);
  } else {
    box.SetWindowText(value);
  }
}

void DDX_CBIndex(DataExchange* dx, unsigned id, int& index) {
  ComboBox box;
  if (!Attach(box, dx, id)) return;
  if (dx->m_bSaveAndValidate) index = box.GetCurSel();
  else box.SetCurSel(index);
}

// Attaches only on the first exchange, and later runs do nothing. It does not go through
// PrepareCtrl, so a following DDV still refers to the previous control.
void DDX_Control(DataExchange* dx, unsigned id, Wnd& control) {
  if (!control.IsAttached()) control.SubclassDlgItem(id, dx->m_pDlgWnd);
}

std::string DateText(const dao::OleDate& value) {
  // An invalid date shows "" when it is null, and otherwise its own %c formatting.
  if (!value.IsValid()) return value.GetStatus() == dao::OleDate::null ? std::string() : value.Format("%c");
  std::string text = sys::strprintf("%d/%d/%d", value.GetMonth(), value.GetDay(), value.GetYear());
  if (value.GetHour() || value.GetMinute() || value.GetSecond()) {
    // Hours 0 and 12 both show as 12; for example, hour 13 and minute 5 give " 1:05:00 PM".
    const int hour12 = value.GetHour() % 12 == 0 ? 12 : value.GetHour() % 12;
    text += sys::strprintf(" %d:%02d:%02d %s", hour12, value.GetMinute(), value.GetSecond(),
                           value.GetHour() < 12 ? "AM" : "PM");
  }
  return text;
}

}  // namespace ui
