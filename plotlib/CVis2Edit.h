#pragma once
// The in-place editor of a text rectangle: an edit control (single-line or
// multi-line) made as a child of the drawing's window over the element,
// with a transparent background, bound to the element's text.  When it
// loses the focus or is closed it copies its text into the bound string.
// Texts going in and out use "\r\n" line breaks.

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "platform/draw/Font.h"
#include "platform/draw/Geometry.h"

class CVis2Edit {
 public:
  // The control id of the editor.
  static constexpr unsigned kControlId = 3000;

  // Creates the control over rect (client coordinates of parent).
  // alignment: bit 0 centre, bit 1 right.  text must outlive the editor.
  CVis2Edit(QWidget* parent, const draw::Rect& rect, bool multiLine, int alignment, std::string* text);
  // Destroys the control (its text is not copied).
  ~CVis2Edit();
  CVis2Edit(const CVis2Edit&) = delete;
  CVis2Edit& operator=(const CVis2Edit&) = delete;

  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);
  void MoveWindow(const draw::Rect& rect);
  // The font of the control from a logical font in pixels.
  void SetFont(const draw::LogFont& font);
  void SetFocus();
  // Character positions of the selection [start, end).
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end);
  QWidget* Widget() const { return m_widget.data(); }

 private:
  class Hook;
  QPointer<QWidget> m_widget;
  std::unique_ptr<Hook> m_hook;
  bool m_multiLine;
  std::string* m_text;
};
