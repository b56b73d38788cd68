#pragma once
// The program's main window: the MDI frame with its toolbar (128, or 130 in
// the decision mode), the status bar with its progress bar, and the menu
// tips.  Every part of the system reports long operations to it through
// the progress message "TALVOProgressMessage": only the low byte of wParam
// counts; 200 with a label begins (the label and the bar at 0 over the
// message pane), 0 to 100 set the bar, 201 ends, anything else is ignored.
// Begins do not nest: a second begin starts the bar again, one end hides it.
// The operation holds the thread until it ends, so nothing else paints the
// windows meanwhile: a message repaints every visible window (what a menu
// or a dialog uncovered, and the progress), but at most once every
// kRepaintPeriod, since painting at every message cost more than many
// operations themselves; the first message after an end paints at once.
//
// It also forwards the database trees' refresh messages to the current
// document's tree views, clears the current model's modeless tool dialog
// when that dialog reports that it closed, gives that dialog the focus
// when a menu opens (the View menu stays usable for the integrating-models
// dialog), runs the Weibull PHM scheme's requests for derived covariates,
// and answers Move Window Left and Right whatever window is active.  The
// current document's commands (Select Current Model, View Model Report,
// Create Model Input Tables, the checks ...) reach it from any window: what
// the active window's route leaves is offered to the document last.
//
// The status bar carries no lock-key indicators: the window system gives
// no portable way to read the state of Caps, Num and Scroll Lock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/CMenuTipManager.h"
#include "platform/ui/MainFrame.h"

class CStatusWithProgressBar;
class QMenu;

class CMainFrame : public ui::MainFrame {
 public:
  enum class ProgressAction { kIgnore, kBegin, kPercent, kEnd };
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kRepaintPeriod = std::chrono::milliseconds(100);
  // The dialog whose View menu is not taken over (integrating models).
  static constexpr unsigned kIntegratingModelsDialog = 209;
  static constexpr int kViewMenu = 4;
  static constexpr int kGraphReportItem = 5;

  CMainFrame();
  ~CMainFrame() override;

  // The menu and title of `resourceId`, the toolbar, the status bar and the
  // menu tips; false when any of them cannot be made.
  bool LoadFrame(unsigned resourceId);
  CStatusWithProgressBar* GetStatusBarWithProgress() const { return m_wndStatusBar; }
  CMenuTipManager& GetMenuTips() { return m_menuTips; }
  // Puts `text` into the message pane and repaints it at once.
  void ShowStatusText(const std::string& text);
  bool OnCmdMsg(unsigned id, ui::CmdUI* cmdUI) override;

  // What a progress message asks for (its low byte counts); a begin
  // without a label asks for nothing.
  static ProgressAction DecodeProgress(std::intptr_t wParam, bool hasLabel);
  // The panes of the status bar: the message pane, then the lock-key
  // indicators the window system can report (none here).
  static std::vector<unsigned> Indicators();
  // The clock of the repaints during an operation (a test may give its own).
  void SetClock(std::function<Clock::time_point()> clock) { m_clock = std::move(clock); }

 protected:
  void OnMenuSelect(unsigned id, unsigned flags, int popupIndex) override;

 private:
  std::intptr_t OnProgress(const sys::Message& m);
  // Repaints every visible window unless that was done less than
  // kRepaintPeriod ago.
  void RepaintWindows();
  // The Weibull PHM scheme's request for derived covariates: wParam 1 a
  // composite covariate, 2 lagged covariates, run by the current document
  // once the request has returned.  1 when a document is open to run a
  // known request, else 0.
  std::intptr_t OnAddDerivedCovariates(std::intptr_t wParam);
  void ForwardRefresh(unsigned message);
  void PlaceActiveChild(double left, double right);

  CStatusWithProgressBar* m_wndStatusBar = nullptr;
  CMenuTipManager m_menuTips;
  std::function<Clock::time_point()> m_clock;
  std::optional<Clock::time_point> m_lastRepaint;
};

// The position of the first item of `menu` whose text is exactly
// "Create &Reports", or -1.
int FindCreateReportsItem(const QMenu* menu);
