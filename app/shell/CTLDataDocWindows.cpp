// The modelling document's windows: grids of tables and queries, program
// windows, its own report windows, and the handlers of the database tree.
#include <QWidget>

#include "app/dataviews/CGridView.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CTableCommandView.h"
#include "app/shell/DecisionMode.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TableViewSql.h"
#include "corelib/views/CMultiReportChildFrame.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "platform/db/Exception.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/Vis2.h"
#include "plotlib/Vis2Tools.h"
#include "treelib/CTvItem.h"

namespace {

// A new frame of `docTemplate` for `doc`, shown, and its active view as V;
// null when no frame could be made.
template <class V>
V* OpenShown(ui::DocTemplate& docTemplate, CTLDataDoc* doc, ui::ChildFrame** frameOut = nullptr) {
  ui::ChildFrame* frame = docTemplate.CreateNewFrame(doc);
  if (frame == nullptr) return nullptr;
  // The frame gets its initial update before frameOut is set and before the active view is cast.
  docTemplate.InitialUpdateFrame(frame, doc, true);
  if (frameOut != nullptr) *frameOut = frame;
  return dynamic_cast<V*>(frame->GetActiveView());
}

}  // namespace

// OpenTableView and OpenCommandView dereference these two templates without a check, so this runs
// before either is used.
void CTLDataDoc::MakeWindowTemplates() {
  const unsigned menu = talvo::IDR_MODELLING_MENU;
  m_gridTemplate = ui::DocTemplate::Make<CTLDataDoc, CChildFrame, CGridView>(menu);
  m_commandTemplate = ui::DocTemplate::Make<CTLDataDoc, CChildFrame, CTableCommandView>(menu);
}

CGridView* CTLDataDoc::OpenTableView(const std::string& name) {
  ui::ChildFrame* frame = nullptr;
  CGridView* view = OpenShown<CGridView>(*m_gridTemplate, this, &frame);
  if (view == nullptr) return nullptr;
  std::string sql;
  try {
    const ui::WaitCursor wait;
    // TableViewSql may throw dao::Exception. The wait cursor covers only the building of the SQL.
    sql = TableViewSql(m_database, name);
  } catch (const dao::Exception& e) {
    // A name that cannot stand in SQL: the empty window stays, as for a
    // name that is neither table nor query.
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    frame->SetWindowText(name);
    return view;
  }
  // TableViewHasUnitSelector decides from the name alone whether the grid gets a unit selector.
  view->Open(m_database.GetDBPath(), sql, name, TableViewHasUnitSelector(name));
  frame->SetWindowText(name);
  view->setFocus();
  return view;
}

// This is null when no frame is made or its active view is no CTableCommandView. Both callers then
// do nothing.
CTableCommandView* CTLDataDoc::OpenCommandView() { return OpenShown<CTableCommandView>(*m_commandTemplate, this); }

void CTLDataDoc::OpenScript(const std::string& name) {
  if (CTableCommandView* view = OpenCommandView()) {
    view->LoadProgram(name);
    view->setFocus();
  }
}

void CTLDataDoc::OpenCommand(int type) {
  CTableCommandView* view = OpenCommandView();
  if (view == nullptr) return;
  // The type is set after the window has been shown.
  view->SetProgramType(type);  // name and Execute enabled; the name stays "Untitled"
}

CVis2View* CTLDataDoc::MakeVis2View(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages) {
  // The template is made on first use and kept for every later report.
  if (!m_singleReportTemplate)
    m_singleReportTemplate = ui::DocTemplate::Make<CTLDataDoc, ui::ChildFrame, CVis2View>(talvo::IDR_MODELLING_MENU);
  ui::ChildFrame* frame = m_singleReportTemplate->CreateNewFrame(this);
  if (frame == nullptr) return nullptr;  // the drawings go with the arguments
  // The frame gets its update unshown (false). It is shown, raised and updated only after SetVis2
  // has given the view its drawings.
  m_singleReportTemplate->InitialUpdateFrame(frame, this, false);
  auto* view = dynamic_cast<CVis2View*>(frame->GetActiveView());
  // A frame whose active view is no CVis2View is destroyed, so no empty report window stays.
  if (view == nullptr) {
    frame->DestroyWindow();
    return nullptr;
  }
  view->SetVis2(std::move(graph), std::move(pages));
  frame->show();
  frame->BringToTop();
  frame->update();
  return view;
}

CVis2ViewMultiReport* CTLDataDoc::MakeVis2View(std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                               std::vector<std::unique_ptr<Vis2Tools>> reports,
                                               const std::vector<std::string>* titles,
                                               const std::vector<std::string>* subtitles) {
  // The menu is chosen by DECISION_MODE at the first call only. Later calls reuse this template
  // even if the mode has changed.
  if (!m_multiReportTemplate)
    m_multiReportTemplate = ui::DocTemplate::Make<CTLDataDoc, CMultiReportChildFrame, CVis2ViewMultiReport>(
        DECISION_MODE ? talvo::IDR_DECISION_MENU : talvo::IDR_MODELLING_MENU);
  ui::ChildFrame* frame = m_multiReportTemplate->CreateNewFrame(this);
  if (frame == nullptr) return nullptr;
  m_multiReportTemplate->InitialUpdateFrame(frame, this, true);
  auto* view = dynamic_cast<CVis2ViewMultiReport*>(frame->GetActiveView());
  if (view == nullptr) {
    frame->DestroyWindow();
    return nullptr;
  }
  view->SetVis2(std::move(graphs), std::move(reports), titles, subtitles);
  frame->show();
  frame->BringToTop();
  frame->update();
  return view;
}

long CTLDataDoc::OnTableItemEvent(CTvItem* item, unsigned code) {
  const std::string name = item->GetText();
  // A double click opens the grid and returns 1. Other codes except a delete request return 0.
  if (code == CTvItem::kLMouseDblClick) {
    OpenTableView(name);
    return 1;
  }
  if (code != CTvItem::kDeleteRequest) return 0;
  // The "Models" item cannot be deleted: it only beeps.
  if (name == "Models") {
    ui::MessageBeep(0);
    return 0;
  }
  if (sys::MessageBox("Delete \"" + name + "\" from the database?", sys::MB_YESNO | sys::MB_ICONQUESTION) != sys::IDYES)
    return 0;
  // The name may be a table or a query; only one of them exists.
  dao::Database& db = *m_database.GetDaoDatabase();
  bool dropped = false;
  std::string failure;
  // Each delete runs in its own try, so the query delete is tried even when the table delete
  // threw. Not-found is ignored, and the text of any other error is kept, with the later one
  // winning. Example: a query "Q": DeleteTableDef throws not-found, DeleteQueryDef succeeds, so
  // the result is 1. A name that is neither ends with an empty `failure` and the "no table or
  // query" message.
  const auto drop = [&](auto&& deleteDef) {
    try {
      deleteDef();
      dropped = true;
    } catch (const dao::Exception& e) {
      if (e.number() != dao::kErrItemNotFound) failure = e.what();
    }
  };
  drop([&] { db.DeleteTableDef(name); });
  drop([&] { db.DeleteQueryDef(name); });
  if (dropped) return 1;
  sys::MessageBox("Can't delete \"" + name + "\".\n" + (failure.empty() ? "It is no table or query of the database." : failure),
                  sys::MB_OK | sys::MB_ICONSTOP);
  return 0;
}

long CTLDataDoc::OnProgramItemEvent(CTvItem* item, unsigned code) {
  const std::string name = item->GetText();
  if (code == CTvItem::kLMouseDblClick) {
    OpenScript(name);
    return 1;
  }
  if (code != CTvItem::kDeleteRequest) return 0;
  // Programs are deleted without a confirmation, unlike tables, and the event always counts as
  // handled.
  m_database.DeleteProgram(name, 0);
  return 1;
}
