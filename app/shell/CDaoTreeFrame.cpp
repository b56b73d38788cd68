/*
 * Sizes the database tree's frame when it is created and decides which clicks its windows drop.
 * OnCreateClient lets the base frame build the client first and then places the frame over the
 * left third of the MDI client area; DiscardsClick checks the current document's modeless dialog
 * before it looks up the frame that holds the clicked widget.
 */
#include "app/shell/CDaoTreeFrame.h"

#include <QMdiArea>

#include "app/shell/CTLDataDoc.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

bool CDaoTreeFrame::OnCreateClient(ui::CreateContext& context) {
  if (!ui::ChildFrame::OnCreateClient(context)) return false;
  const ui::MainFrame* main = ui::AfxGetApp() != nullptr ? ui::AfxGetApp()->GetMainFrame() : nullptr;
  if (main != nullptr && main->MdiClient() != nullptr) {
    // The client area's size also while the main window is not shown yet.
    const QSize client = main->MdiClient()->maximumViewportSize();
    // Integer division: a 900 x 600 viewport gives a frame of 300 x 600 at the top-left corner.
    setGeometry(0, 0, client.width() / 3, client.height());
  }
  return true;
}

bool CDaoTreeFrame::DiscardsClick(const QWidget* target) {
  // Without a current document, or with no open modeless dialog, every click goes through.
  if (g_pCurrentDoc == nullptr || !g_pCurrentDoc->HasModelessDialog()) return false;
  return dynamic_cast<const CDaoTreeFrame*>(ui::FrameOf(target)) != nullptr;
}
