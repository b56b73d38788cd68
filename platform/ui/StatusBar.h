#pragma once
// The status bar of the main frame: pane 0 shows messages (menu prompts,
// "Ready"), the other panes the indicators given by their ids (texts from
// the string table: "CAP", "NUM", "SCRL").  Pane 0 can host a progress
// bar: BeginProgress paints a label at the left of the pane and shows the
// bar after it (4 pixels after the label, or at the pane's left edge
// without a label; within the pane, and at most 133 dialog units of the
// status bar's font wide unless SetProgressMaxWidth fixed another width:
// 200 pixels in the system font the layout was made for), EndProgress
// hides the bar and shows the pane's text again.  BeginProgress and
// SetProgressPos paint at once only what the bar paints when its value
// moves (with what else in the window waits to be painted): a long
// operation holds the event loop, and its owner repaints the window when
// it chooses (the main frame does now and then, not at every message).

#include <string>
#include <vector>

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace ui {

class StatusBar : public QStatusBar {
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // Pane 0 and one pane per indicator id (ID_SEPARATOR for pane 0); false
  // when the list is empty.
  bool SetIndicators(const std::vector<unsigned>& ids);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(unsigned id) const;
  unsigned GetItemID(int index) const;
  bool SetPaneText(int index, const std::string& text);
  std::string GetPaneText(int index) const;
  // The pane's rectangle in status-bar coordinates.
  QRect GetItemRect(int index) const;

  void BeginProgress(const std::string& label);
  void SetProgressPos(int percent);
  void EndProgress();
  bool ProgressVisible() const;
  QProgressBar* GetProgressBar() const { return m_progress; }
  // The widest the bar may be, in pixels (0: 133 dialog units).
  void SetProgressMaxWidth(int pixels) { m_progressMaxWidth = pixels; }
  // The label painted while the progress shows ("" when none).
  const std::string& ProgressLabel() const { return m_progressLabel; }

 private:
  struct Pane {
    unsigned id;
    QLabel* label;
  };
  std::vector<Pane> m_panes;
  QProgressBar* m_progress;
  QLabel* m_progressText;
  std::string m_progressLabel;
  int m_progressMaxWidth = 0;
};

}  // namespace ui
