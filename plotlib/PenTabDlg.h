#pragma once
// The pen table editor (dialog 302): the pens' names, and for the
// selected pen its pattern (a drop-down list of the styles with a sample
// line each), the lengths of a user-defined pattern ("Run"), its width in
// tenths of a millimetre and a sample on the screen and in print, with
// buttons that open the colour picker for the screen and printer colours.
// It works on a copy of the table; OK copies the pens into the table.

#include <string>

#include "platform/ui/ComboBox.h"
#include "plotlib/DrawPen.h"
#include "plotlib/DrawPenTable.h"
#include "plotlib/ToolTableDlg.h"

class PenTabDlg : public ToolTableDlg {
 public:
  static constexpr const char* kNegativeWidth = "Can't have negative width";
  static constexpr int kUserDefined = 6;  // the pattern list's last entry

  explicit PenTabDlg(DrawPenTable& table, QWidget* parent = nullptr);

  // The pen being edited (in the copy); null for an empty table.
  DrawPen* Current() const { return m_current; }
  const DrawPen::PatternArray& Runs() const { return m_runs; }

  // Reads a run text into 20 lengths: numbers separated by blanks and at
  // most one comma each, every number held below 3000 as it is read (its
  // further digits are ignored); a character that is neither digit, blank
  // nor comma ends the reading, and the remaining lengths are 0.  Answers
  // the count of numbers read.
  static int ParseRuns(const std::string& text, DrawPen::PatternArray& runs);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnSelect() override;

 private:
  void OnPattern();
  void OnRunsDone();
  // The width edit: typing (fromTyping) or leaving it.
  void OnWidth(bool fromTyping);
  void Change(bool screen);
  void Refresh(bool fromTyping = false);
  void PaintSample(QPainter& p, bool print);
  int PatternChoice() const;

  DrawPenTable& m_table;
  DrawPenTable m_copy;
  DrawPen* m_current = nullptr;
  DrawPen::PatternArray m_runs{};
  int m_runCount = 0;
  ui::ComboBox m_pattern;
  bool m_refreshing = false;
};
