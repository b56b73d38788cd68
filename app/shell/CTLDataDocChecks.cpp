// The database checks of the modelling document: the table design check
// (one report in a message box) and the data check.
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DataCheck.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TableDesignCheck.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "plotlib/Vis2Tools.h"
#include "platform/ui/WaitCursor.h"

void CTLDataDoc::MapCheckCommands() {
  OnCommand(talvo::ID_CHECK_TABLE_DESIGN, [this] { OnCheckTableDesign(); });
  OnCommand(talvo::ID_CHECK_DATA, [this] { OnCheckData(); });
}

void CTLDataDoc::OnCheckTableDesign() {
  std::string report;
  {
    const ui::WaitCursor wait;
    report = CheckTableDesign(m_database);
  }
  sys::MessageBox(report, sys::MB_OK);
}

void CTLDataDoc::OnCheckData() {
  DataCheck check(m_database);
  {
    const ui::WaitCursor wait;
    if (!check.Run()) return;
  }
  std::vector<std::unique_ptr<Vis2Tools>> pages = DataCheckReport(check.Summary());
  std::unique_ptr<Vis2Tools> shown = std::move(pages.front());
  pages.erase(pages.begin());
  TALVOModel* model = GetCurrentModel();
  CVis2View* view = model != nullptr ? model->MakeVis2View(std::move(shown), std::move(pages))
                                     : MakeVis2View(std::move(shown), std::move(pages));
  // The window carries the report's name, not its document's.
  if (ui::ChildFrame* frame = view != nullptr ? view->GetParentFrame() : nullptr) {
    frame->SetAddToTitle(false);
    frame->SetWindowText(kDataCheckReportName);
  }
}
