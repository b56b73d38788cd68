/*
 * Each OnModal owns a Watch whose timer polls the active modal window every few milliseconds;
 * because the timer fires inside whatever modal loop the code under test runs, the test's own
 * code, blocked below that loop, still gets served. The Watch first waits for a matching QDialog,
 * runs the action once, then waits for that dialog to be hidden or deleted. Either wait passing
 * its deadline ends every modal window and fails the test once. The destructor reports a dialog
 * that neither came up nor failed.
 */
#include "platform/ui/testing/OnModal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/WindowTesting.h"

namespace uitest {

namespace {
constexpr int kPollMs = 5;
}  // namespace

bool IsDialogOfTemplate(const QWidget& modal, unsigned templateId) {
  if (const auto* dialog = dynamic_cast<const ui::Dialog*>(&modal)) return dialog->GetTemplateId() == templateId;
  // A property sheet matches only by its active page, so a sheet holding the page on another tab
  // does not match.
  if (const auto* sheet = dynamic_cast<const ui::PropertySheet*>(&modal)) {
    const ui::PropertyPage* page = sheet->GetActivePage();
    return page && page->GetTemplateId() == templateId;
  }
  return false;
}

// The polling: first for the dialog to come up, then (after the action)
// for it to go.
class OnModal::Watch : public QObject {
 public:
  Watch(std::string what, Matcher match, Action act, int deadlineMs)
      : m_what(std::move(what)), m_match(std::move(match)), m_act(std::move(act)), m_deadlineMs(deadlineMs),
        m_deadline(deadlineMs) {
    m_timer.setInterval(kPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start();
  }

  bool ran = false;
  bool failed = false;
  const std::string& What() const { return m_what; }

 private:
  void Tick() {
    if (!ran) {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<QDialog*>(modal);
      // Only a QDialog reaches the matcher; any other modal widget is passed over.
      if (dialog && m_match(*dialog)) {
        Run(*dialog);
        return;
      }
      if (m_deadline.hasExpired()) Fail(m_what + " did not come up within " + std::to_string(m_deadlineMs) + " ms");
      return;
    }
    // The QPointer turns null when the dialog is deleted, so a deleted dialog counts as gone, like
    // a hidden one.
    if (!m_acted || !m_acted->isVisible()) {
      m_timer.stop();
      return;
    }
    if (m_deadline.hasExpired()) Fail(m_what + " was still up " + std::to_string(m_deadlineMs) + " ms after the action");
  }

  void Run(QDialog& dialog) {
    ran = true;
    m_acted = &dialog;
    // Stopped during the action, so this watch's old deadline cannot expire and fail while the
    // action's nested loop runs.
    m_timer.stop();
    // The action may run a nested modal loop: other watches go on meanwhile.
    m_act(dialog);
    // The second wait gets the full deadline again, counted from the action's end.
    m_deadline.setRemainingTime(m_deadlineMs);
    // When the action already hid or deleted the dialog, nothing is left to watch.
    if (m_acted && m_acted->isVisible()) m_timer.start();
  }

  void Fail(const std::string& message) {
    m_timer.stop();
    failed = true;
    // Ending the modals first lets the code under test return from its modal loops, so the test
    // goes on to its end.
    CloseAllModals();
    ADD_FAILURE() << message;
  }

  std::string m_what;
  Matcher m_match;
  Action m_act;
  int m_deadlineMs;
  QDeadlineTimer m_deadline;
  QTimer m_timer;
  QPointer<QDialog> m_acted;
};

OnModal::OnModal(unsigned templateId, Action act, int deadlineMs)
    : OnModal("dialog " + std::to_string(templateId),
              [templateId](QWidget& modal) { return IsDialogOfTemplate(modal, templateId); }, std::move(act),
              deadlineMs) {}

OnModal::OnModal(std::string what, Matcher match, Action act, int deadlineMs)
    : m_watch(std::make_unique<Watch>(std::move(what), std::move(match), std::move(act), deadlineMs)) {}

OnModal::~OnModal() {
  // A watch that already failed has reported, so it is not reported twice.
  if (!m_watch->ran && !m_watch->failed) ADD_FAILURE() << m_watch->What() << " never came up";
}

bool OnModal::Ran() const { return m_watch->ran; }

}  // namespace uitest
