// The model document's windows: its own document templates, the scheme
// views it opens over the right two thirds of the client area, the report
// views it hands drawings to, and the closing of its views (the model
// itself stays: only its owner deletes it).
#include "corelib/views/TALVOModel.h"

#include "corelib/data/DataLayerUi.h"
#include "corelib/views/CMultiReportChildFrame.h"
#include "corelib/views/CSCHDBSetup.h"
#include "corelib/views/CSCHPreproccesing.h"
#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/CSchmDataEntryEvents.h"
#include "corelib/views/CSchmDataEntryInsp.h"
#include "corelib/views/CViewTPScheme.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/CViewWPHMScheme.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/CorelibResources.h"
#include "corelib/views/ReportViewDrawing.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "plotlib/Vis2Report.h"
#include "plotlib/Vis2Tools.h"

namespace {

// A template of the model's own: the model is never made by it (it is not
// registered with the application), so it has no document factory.
template <class Frame, class View>
std::unique_ptr<ui::DocTemplate> ModelTemplate(unsigned resourceId) {
  // Each call builds a template that makes a new Frame and a new View on every use; the empty
  // factory means the template itself never makes a model document.
  return std::make_unique<ui::DocTemplate>(
      resourceId, ui::DocumentFactory{}, [] { return static_cast<ui::ChildFrame*>(new Frame); },
      [] { return static_cast<ui::View*>(new View); });
}

// Shows the frame made hidden, on top, painted now.
void ShowOnTop(ui::ChildFrame& frame) {
  // Report frames reach here only after their view has been filled, because OpenReportFrame does
  // the initial update without making the frame visible.
  frame.ActivateFrame();
  frame.repaint();
}

}  // namespace

// Every slot filled here uses the modelling menu. kMultiReport is not filled here: the
// multi-report MakeVis2View builds it on first use and picks its menu then.
void TALVOModel::MakeTemplates() {
  m_templates[kReportView] = ModelTemplate<ui::ChildFrame, CVis2View>(kModellingMenu);
  m_templates[kOverviewScheme] = ModelTemplate<ui::ChildFrame, CViewGeneralScheme>(kModellingMenu);
  m_templates[kModellingCovarScheme] = ModelTemplate<ui::ChildFrame, CSVWModellingCovar>(kModellingMenu);
  m_templates[kDataPreparationScheme] = ModelTemplate<ui::ChildFrame, CVWDataPrepScheme>(kModellingMenu);
  m_templates[kPreprocessingScheme] = ModelTemplate<ui::ChildFrame, CSCHPreproccesing>(kModellingMenu);
  m_templates[kDataSetupScheme] = ModelTemplate<ui::ChildFrame, CSCHDBSetup>(kModellingMenu);
  m_templates[kInspectionsEntry] = ModelTemplate<ui::ChildFrame, CSchmDataEntryInsp>(kModellingMenu);
  m_templates[kEventsEntry] = ModelTemplate<ui::ChildFrame, CSchmDataEntryEvents>(kModellingMenu);
  m_templates[kTransitionScheme] = ModelTemplate<ui::ChildFrame, CViewTPScheme>(kModellingMenu);
  m_templates[kDecisionScheme] = ModelTemplate<ui::ChildFrame, CViewDecMdlScheme>(kModellingMenu);
  m_templates[kWPHMScheme] = ModelTemplate<ui::ChildFrame, CViewWPHMScheme>(kModellingMenu);
  m_templates[kEstimationNoCovarScheme] = ModelTemplate<ui::ChildFrame, CSVWParamEstimationNoCovar>(kModellingMenu);
  m_templates[kDecisionNoCovarScheme] = ModelTemplate<ui::ChildFrame, CSVWDecisionModelS>(kModellingMenu);
}

// A slot outside 0 to kTemplateCount - 1 is ignored and the templates stay as they were. A null
// template may be stored; opening that slot then gives no frame.
void TALVOModel::SetViewTemplate(ViewTemplate slot, std::unique_ptr<ui::DocTemplate> viewTemplate) {
  if (slot < 0 || slot >= kTemplateCount) return;
  m_templates[slot] = std::move(viewTemplate);
}

// Gives null when there is no template or it makes no frame. Otherwise the frame is placed over
// the client area's right two thirds at full height, then updated.
ui::ChildFrame* TALVOModel::CreateSchemeView(ui::DocTemplate* viewTemplate) {
  if (!viewTemplate) return nullptr;
  ui::ChildFrame* frame = viewTemplate->CreateNewFrame(this);
  if (!frame) return nullptr;
  GetDataLayerUi().PlaceFrameInClient(frame, 0.33333, 0, 1.0, 1.0);
  // The last argument is true here, so a scheme frame is shown at once. OpenReportFrame passes
  // false and leaves the showing to ShowOnTop.
  viewTemplate->InitialUpdateFrame(frame, this, true);
  return frame;
}

// An empty slot passes a null template, which CreateSchemeView turns into no frame. The frame it
// returns is not kept.
void TALVOModel::OpenSchemeView(ViewTemplate slot) { CreateSchemeView(m_templates[slot].get()); }

template <class View>
View* TALVOModel::OpenReportFrame(ui::DocTemplate* viewTemplate, ui::ChildFrame*& frame) {
  // frame is always assigned. It is null when the template is missing or makes no frame, and the
  // caller's later ShowOnTop relies on it only when a view came back.
  frame = viewTemplate ? viewTemplate->CreateNewFrame(this) : nullptr;
  if (!frame) return nullptr;
  viewTemplate->InitialUpdateFrame(frame, this, false);
  // The active view must have type View. If it does not, the new frame is destroyed and null is
  // returned, so callers test only the returned view.
  auto* view = dynamic_cast<View*>(frame->GetActiveView());
  if (!view) frame->DestroyWindow();
  return view;
}

// The graph and report move into the view only once a frame with a CVis2View exists. If there is
// none, they are destroyed here with the arguments.
CVis2View* TALVOModel::MakeVis2View(std::unique_ptr<Vis2> graph, std::unique_ptr<Vis2Report> report) {
  ui::ChildFrame* frame = nullptr;
  CVis2View* view = OpenReportFrame<CVis2View>(m_templates[kReportView].get(), frame);
  if (!view) return nullptr;
  view->SetVis2(std::move(graph), std::move(report));
  ShowOnTop(*frame);
  return view;
}

// Works like the report overload, but hands the view a list of report pages instead of one report.
CVis2View* TALVOModel::MakeVis2View(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages) {
  ui::ChildFrame* frame = nullptr;
  CVis2View* view = OpenReportFrame<CVis2View>(m_templates[kReportView].get(), frame);
  if (!view) return nullptr;
  view->SetVis2(std::move(graph), std::move(pages));
  ShowOnTop(*frame);
  return view;
}

CVis2ViewMultiReport* TALVOModel::MakeVis2View(std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                               std::vector<std::unique_ptr<Vis2Tools>> reports,
                                               const std::vector<std::string>* titles, bool& decisionMenu,
                                               const std::vector<std::string>* subtitles) {
  // The template is built once. decisionMenu chooses its menu only on that first call, and later
  // calls reuse the template whatever they pass.
  if (!m_templates[kMultiReport])
    m_templates[kMultiReport] =
        ModelTemplate<CMultiReportChildFrame, CVis2ViewMultiReport>(decisionMenu ? kDecisionMenu : kModellingMenu);
  ui::ChildFrame* frame = nullptr;
  auto* view = OpenReportFrame<CVis2ViewMultiReport>(m_templates[kMultiReport].get(), frame);
  if (!view) return nullptr;
  std::vector<std::string> ownTitles, ownSubtitles;
  // Three cases. With neither list, the model makes its own titles. With titles only, the model
  // name becomes every subtitle. With subtitles, both pointers pass through as given, even when
  // titles is null.
  if (!titles && !subtitles) {
    // One title per page for as long as both forms of the page exist.
    for (std::size_t i = 0; i < graphs.size() && i < reports.size() && graphs[i] && reports[i]; ++i)
      ownTitles.push_back(GetModSubmodName());
    // ownTitles stops at the first index where either list has ended or either entry is null. For
    // example, three graphs and two reports give two titles.
    view->SetVis2(std::move(graphs), std::move(reports), &ownTitles, nullptr);
  } else if (!subtitles) {
    // One subtitle per title, each being m_modelName.
    ownSubtitles.assign(titles->size(), m_modelName);
    view->SetVis2(std::move(graphs), std::move(reports), titles, &ownSubtitles);
  } else {
    view->SetVis2(std::move(graphs), std::move(reports), titles, subtitles);
  }
  // Until a page command names a page, the frame shows the first page's caption.
  if (!view->GetCaptions().empty()) frame->SetWindowText(view->GetCaptions().front());
  ShowOnTop(*frame);
  return view;
}

// The window's name is built from the document's title, which Serialize sets to
// GetModSubmodName().
void TALVOModel::NameReportWindow(ui::View* view, const std::string& report) const {
  reportview::NameReportWindow(view, report, GetTitle());
}

// RemoveView shrinks GetViews(), so the loop ends once every view is detached. A frame that is
// already destroyed, or a view with no frame, is only removed.
void TALVOModel::CloseViews() {
  while (!GetViews().empty()) {
    ui::View* view = GetViews().front();
    ui::ChildFrame* frame = view->GetParentFrame();
    RemoveView(view);
    if (frame && !frame->IsDestroyed()) frame->DestroyWindow();
  }
}

// Adds nothing to the base class's closing.
void TALVOModel::OnCloseDocument() { ui::Document::OnCloseDocument(); }
