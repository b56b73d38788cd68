/*
 * Builds the status bar's panes, installs the bar in the frame when that frame is a ui::MainFrame,
 * and sets up the base class's progress bar when one exists. ShowProgress does nothing when that
 * bar is missing.
 */
#include "app/shell/CStatusWithProgressBar.h"

#include <QProgressBar>

#include "app/shell/ShellIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/MainFrame.h"

CStatusWithProgressBar::CStatusWithProgressBar(QWidget* parent) : ui::StatusBar(parent) {}

bool CStatusWithProgressBar::Create(QWidget* frame, const std::vector<unsigned>& indicators) {
  if (!SetIndicators(indicators)) return false;
  if (auto* main = dynamic_cast<ui::MainFrame*>(frame)) main->InstallStatusBar(this);
  QProgressBar* bar = GetProgressBar();
  // This flag is kept so that ShowProgress and GetProgressCtrl skip the bar when the base class
  // could not make one.
  m_progressAvailable = bar != nullptr;
  if (m_progressAvailable) {
    bar->setObjectName(QString::fromStdString(ui::ControlName(talvo::IDC_PROGRESS)));
    bar->setRange(0, 100);
    SetProgressMaxWidth(kMaxProgressWidth);
  }
  return true;
}

void CStatusWithProgressBar::ShowProgress(const std::string& label) {
  if (m_progressAvailable) BeginProgress(label);
}

// HideProgress is not gated by the flag, so EndProgress always runs.
void CStatusWithProgressBar::HideProgress() { EndProgress(); }
