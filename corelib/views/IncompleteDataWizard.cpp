/*
 * Runs the three-page incomplete-data wizard over a statistical model, then estimates, hands over
 * to the ordinary estimation, or puts the model back. Run checks the working table and snapshots
 * the model in m_kept. The snapshot holds the model's archived bytes, the model fields the archive
 * leaves out, the document's flags and names, and the decision model's maintenance settings. Run
 * then seeds page 1 from the model and shows the modal sheet. Page 3's result picks the path:
 * Estimate on Finish, or Restore, which writes the snapshot back. When archiving fails there is no
 * snapshot and Restore does nothing.
 */
#include "corelib/views/IncompleteDataWizard.h"

#include <cstdint>
#include <span>
#include <vector>

#include "corelib/data/HyperIndex.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/stat/StatModelDialogs.h"
#include "corelib/views/CPage1ModVar.h"
#include "corelib/views/CPage2Groups.h"
#include "corelib/views/CPage3TimeInt.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/TALVOModel.h"
#include "plotlib/Vis2Tools.h"
#include "platform/serial/Archive.h"
#include "platform/serial/ArchiveException.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

// What Cancel puts back.
struct IncompleteDataWizard::Kept {
  // The model archived at kArchiveVersion; Restore reads it back with the same version.
  std::vector<std::uint8_t> model;
  // An owned copy of the model's band maker, null when the model had none; Restore moves it into
  // the model.
  std::unique_ptr<IntMaker> bandMaker;
  // One entry per covariate, in covariate order.
  std::vector<std::int32_t> bandStateColumns;
  double meanInspectionInterval = 0, sdInspectionInterval = 0, maintenanceInterval = 0;
  std::int32_t maintenanceIntervalGiven = 0, changed = 0;
  std::string residualTableName;
  bool covarianceValid = false;
  // The document's.
  bool covariates = false, modified = false;
  std::string submodel, description;
  // The decision model's.
  bool maintenanceEntered = false;
  double decisionInterval = 0;
  HyperIndex maintenanceState;
};

namespace {

// The statistical model's archive form that the model record keeps.
constexpr unsigned char kArchiveVersion = 2;

}  // namespace

// The three pages are built here with a reference back to this wizard, and they live as long as it
// does.
IncompleteDataWizard::IncompleteDataWizard(StatModel& model)
    : m_model(model),
      m_page1(std::make_unique<CPage1ModVar>(*this)),
      m_page2(std::make_unique<CPage2Groups>(*this)),
      m_page3(std::make_unique<CPage3TimeInt>(*this)) {}

IncompleteDataWizard::~IncompleteDataWizard() = default;

ModelDocument* IncompleteDataWizard::Document() const { return m_model.GetParentTALVO(); }

// Null when the document is not a TALVOModel or its decision model is not an OptModelPH.
OptModelPH* IncompleteDataWizard::DecisionModel() const {
  const auto* document = dynamic_cast<const TALVOModel*>(Document());
  return document ? dynamic_cast<OptModelPH*>(document->GetOptModel()) : nullptr;
}

int IncompleteDataWizard::Run(OrdinaryEstimation* view) {
  StatModel& model = m_model;
  const bool open = model.workingTable && model.workingTable->IsOpen();
  // The bin table is set when variables are already defined or the working table is not open. If
  // that fails, or no table is selected, Run returns 0 before anything is kept or shown.
  if ((model.VariablesDefined() || !open) && !model.SetBinTable()) return 0;
  if (!model.TableSelected()) return 0;

  // The snapshot is taken before any page runs, so it holds the state that Cancel must return to.
  m_kept = std::make_unique<Kept>();
  try {
    serial::Archive ar;
    model.Serialize(ar, kArchiveVersion);
    m_kept->model = ar.TakeBytes();
  } catch (const serial::ArchiveException&) {
    m_kept.reset();  // a model that cannot be kept is not put back
  }
  if (m_kept) {
    Kept& k = *m_kept;
    if (model.bandMaker) k.bandMaker = std::make_unique<IntMaker>(*model.bandMaker);
    for (const Covar& c : model.covariates) k.bandStateColumns.push_back(c.bandStateColumn);
    k.meanInspectionInterval = model.meanInspectionInterval;
    k.sdInspectionInterval = model.sdInspectionInterval;
    k.maintenanceInterval = model.maintenanceInterval;
    k.maintenanceIntervalGiven = model.maintenanceIntervalGiven;
    k.changed = model.changed;
    k.residualTableName = model.residualTableName;
    k.covarianceValid = model.covarianceValid;
    // The document's fields are kept only for a TALVOModel; otherwise they keep their defaults,
    // and Restore skips the document for the same reason.
    if (const auto* document = dynamic_cast<const TALVOModel*>(Document())) {
      k.covariates = document->GetCovariatesFlag();
      k.modified = document->IsModified();
      k.submodel = document->GetSubmodelName();
      k.description = document->GetSubmodelDescription();
    }
    if (OptModelPH* decision = DecisionModel()) {
      k.maintenanceEntered = decision->MaintenanceIntervalEntered();
      k.decisionInterval = decision->GetRegularMaintenanceInterval();
      k.maintenanceState = *decision->GetStateMaintPnt();
    }
  }

  // Page 1 starts from the model's current covariate columns and shape option, with time column 1
  // and event column 0.
  for (const Covar& c : model.covariates) m_page1->m_columns.push_back(c.column);
  m_page1->m_timeColumn = 1;
  m_page1->m_eventColumn = 0;
  m_page1->m_fixShape = model.shapeFixed;
  for (ui::PropertyPage* page : {static_cast<ui::PropertyPage*>(m_page1.get()),
                                 static_cast<ui::PropertyPage*>(m_page2.get()),
                                 static_cast<ui::PropertyPage*>(m_page3.get())})
    m_sheet.AddPage(page);
  m_sheet.DoModal();

  // kFinished returns Estimate's result. kNoCovariates lets the view estimate and returns 1, even
  // when view is null. kNothing or any other code restores the snapshot and returns 0.
  switch (m_page3->Result()) {
    case kFinished:
      return Estimate();
    case kNoCovariates:
      if (view) view->EstimateParameters();
      return 1;
    default:
      Restore();
      return 0;
  }
}

void IncompleteDataWizard::Restore() {
  if (!m_kept) return;
  Kept& k = *m_kept;
  StatModel& model = m_model;
  try {
    // An archive built over the kept bytes makes Serialize load the model instead of storing it.
    serial::Archive ar(std::span<const std::uint8_t>(k.model));
    model.Serialize(ar, kArchiveVersion);
  } catch (const serial::ArchiveException&) {
    return;  // its own bytes: not reached
  }
  // Moved, so the kept band maker is null afterwards.
  model.bandMaker = std::move(k.bandMaker);
  // Only as many band-state columns are written back as both the model and the snapshot have; for
  // example, 3 kept and 2 present writes 2.
  for (std::size_t i = 0; i < model.covariates.size() && i < k.bandStateColumns.size(); ++i)
    model.covariates[i].bandStateColumn = k.bandStateColumns[i];
  model.meanInspectionInterval = k.meanInspectionInterval;
  model.sdInspectionInterval = k.sdInspectionInterval;
  model.maintenanceInterval = k.maintenanceInterval;
  model.maintenanceIntervalGiven = k.maintenanceIntervalGiven;
  model.residualTableName = k.residualTableName;
  model.covarianceValid = k.covarianceValid;
  if (OptModelPH* decision = DecisionModel()) {
    decision->SetRegularMaintenance(k.decisionInterval, k.maintenanceEntered);
    decision->SetHyperIndex(k.maintenanceState);
  }
  model.changed = k.changed;
  if (auto* document = dynamic_cast<TALVOModel*>(Document())) {
    document->SetCovariatesFlag(k.covariates);
    document->SetSubmodelName(k.submodel.c_str(), k.description.c_str());
    document->SetModifiedFlag(k.modified);
  }
}

// The estimation report in a new report window: the report as its drawing
// and again as its only page.
void IncompleteDataWizard::ShowEstimationReport(TALVOModel& document) {
  const std::string name = document.GetModSubmodName();
  std::unique_ptr<Vis2Tools> drawing =
      m_model.Report(document.projectTitle.c_str(), name.c_str(), document.GetDescription().c_str());
  if (!drawing) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(m_model.Report(document.projectTitle.c_str(), name.c_str(), document.GetDescription().c_str()));
  document.NameReportWindow(document.MakeVis2View(std::move(drawing), std::move(pages)), "Parameter Estimation");
}

int IncompleteDataWizard::Estimate() {
  if (const ui::Application* app = ui::AfxGetApp())
    if (ui::MainFrame* frame = app->GetMainFrame()) frame->repaint();
  // A page 3 without a state gives a default HyperIndex, which is used both for the estimation and
  // for the decision model.
  const HyperIndex state = m_page3->State() ? *m_page3->State() : HyperIndex();
  const int usable = m_model.EstimateIncompleteData(m_page3->IntervalGiven(), m_page3->Interval(), state);
  auto* document = dynamic_cast<TALVOModel*>(Document());
  // Views are updated even when the estimates are unusable; in that case nothing is saved and 0 is
  // returned.
  if (document) document->UpdateAllViews(nullptr);
  if (!usable) return 0;
  if (document) {
    document->InitializeOptModel(state);
    ShowEstimationReport(*document);
    // The residual table name is cleared before the document is saved.
    m_model.residualTableName.clear();
    document->Save();
  }
  return 1;
}
