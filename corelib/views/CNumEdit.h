#pragma once
// An edit box that takes only the characters of a number: digits, one
// decimal point (unless integers only), a leading sign (when signs are
// allowed, and only while the box is empty) and Backspace.  Any other
// typed character sounds the warning beep and is dropped.  Editing keys
// that type nothing (arrows, Delete, Ctrl+C/V/X/Z) are the box's own, and
// Tab, Enter and Escape pass on to the dialog (next field, default button,
// cancel) as from any other field.
//
// The control remembers whether its text holds a decimal point (the owner
// may tell it with DecimalPointAppears after putting a text in); a typed
// '.' first brings the flag in line with the text, so a point taken away
// by Backspace, Delete, a replaced selection or a paste may be typed
// again, and a text that holds one takes no second.

#include "platform/ui/Edit.h"

// Whether `ch` is a key that belongs to the dialog around an edit rather
// than to the edit's text: Tab, Enter (also Line Feed) and Escape.
inline bool IsDialogKey(unsigned ch) { return ch == '\t' || ch == '\r' || ch == '\n' || ch == 0x1B; }

class CNumEdit : public ui::Edit {
 public:
  CNumEdit() = default;
  ~CNumEdit() override = default;

  void SetIntOnly(bool on = true) { m_intOnly = on; }
  void SetSigned(bool on) { m_signed = on; }
  // The owner tells the control that the text it put in holds a decimal point.
  void DecimalPointAppears(bool appears = true) { m_decimalPoint = appears; }

 protected:
  void OnChar(unsigned ch) override;

 private:
  bool TextHasPoint() const;

  bool m_decimalPoint = false;
  bool m_intOnly = false;
  bool m_signed = false;
};

class QWidget;

// Checks the line of `edit` that holds the caret: a character other than a
// digit or a single decimal point sounds the warning beep and undoes the
// last edit (the text goes back to what it was at the last check that
// passed).  The dialog calls it on every change notification of an edit
// whose changes are checked after the fact.  Returns false when it undid
// something.
bool CheckNumericEdit(QWidget* edit);
