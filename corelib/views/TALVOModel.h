#pragma once
// The model object: one model and one of its submodels, with its
// statistical model and the names, units and type that the models ask for.
// A document of the framework (its modified flag is the document's), and
// the model document as the data layer and the statistics see it
// (ModelDocument); it shows the estimations of its statistical model in
// its estimation windows.
//
// It owns its statistical model and its decision model (an OptModelPH for
// a model with covariates, an OptModelSW for a plain Weibull model); the
// decision model, when present, is bound to the statistical model of the
// same document, so replacing the statistical model drops it.
//
// Windows.  The model is not one of the application's documents: it owns
// document templates of its own (not registered with the application) and
// opens every view of the model through them, each in a new MDI child
// frame.  Closing its views (their frames, File Close while one of them is
// active, CloseViews) never deletes the model and never asks to save it:
// only its owner (the program's database object) deletes it.  A report
// view owns the drawings handed to it.
//
// Template slots.  The report view and the multi-page report are made here
// (the multi-page report on first use, with the modelling menu 129 or the
// decision-mode menu 130, kept from then on).  The scheme and data-entry
// views are made by the tasks that build their view classes: each fills
// its slot in MakeTemplates; until a slot is filled, its Get*View opens
// nothing.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "corelib/data/ModelDocument.h"
#include "corelib/views/EstimationWindows.h"
#include "platform/serial/Object.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"

class CVis2View;
class CVis2ViewMultiReport;
class DispSurvivalDescriptor;
class HyperIndex;
class OptModel;
class StatModel;
class TLDataBase0;
class Vis2;
class Vis2Report;
class Vis2Tools;

namespace ui {
class ChildFrame;
class DocTemplate;
}  // namespace ui

class TALVOModel : public ui::Document, public serial::Object, public ModelDocument {
  DECLARE_SERIAL(TALVOModel)

 public:
  // The model's document templates, in slot order.
  enum ViewTemplate : int {
    kReportView,               // CVis2View in a plain child frame
    kOverviewScheme,           // CViewGeneralScheme
    kModellingCovarScheme,     // CSVWModellingCovar
    kTransitionScheme,         // CViewTPScheme
    kDecisionScheme,           // CViewDecMdlScheme
    kDataPreparationScheme,    // CVWDataPrepScheme
    kWPHMScheme,               // CViewWPHMScheme
    kEstimationNoCovarScheme,  // CSVWParamEstimationNoCovar
    kDecisionNoCovarScheme,    // CSVWDecisionModelS
    kPreprocessingScheme,      // CSCHPreproccesing
    kDataSetupScheme,          // CSCHDBSetup
    kInspectionsEntry,         // CSchmDataEntryInsp
    kEventsEntry,              // CSchmDataEntryEvents
    kMultiReport,              // CVis2ViewMultiReport in a CMultiReportChildFrame
    kTemplateCount
  };

  TALVOModel();
  ~TALVOModel() override;
  TALVOModel(const TALVOModel&) = delete;
  TALVOModel& operator=(const TALVOModel&) = delete;

  std::string GetModelName() const override { return m_modelName; }
  std::string GetSubmodelName() const override { return m_submodelName; }
  std::string GetDBName() const { return m_dbName; }
  void SetDBName(const char* name) { m_dbName = name; }
  // Sets the model name and titles the document GetModSubmodName().
  void SetModelName(const char* name) {
    m_modelName = name;
    SetTitle(GetModSubmodName());
  }
  // Sets the submodel name and its description, and titles the document
  // GetModSubmodName().
  void SetSubmodelName(const char* name, const char* description) override;
  // The model name, followed by " (", the submodel name and ")" unless the
  // submodel name is empty or a single blank.
  std::string GetModSubmodName() const;

  // Whether this submodel is the model's default submodel.  A new value
  // marks the document modified.
  int GetDefault() const { return m_default; }
  void SetDefault(int isDefault);
  // Saves the model with its own default flag.
  void Save() override { Save(m_default); }
  // Saves the model, making this submodel the model's default or not.
  // Nothing here: the database-bound model stores itself.
  virtual void Save(int makeDefault) { static_cast<void>(makeDefault); }
  // Deletes the stored row of this submodel.  Nothing here.
  virtual void CancelSubmodel() {}
  // Reads the model input tables into a new statistical model; 1 when it
  // was made.  Nothing here (0): the database-bound model reads them.
  virtual int ReadInputData() { return 0; }
  // Sets the model type.  A change drops the decision model, and the
  // statistical model unless the new type is 1 (simple Weibull); the same
  // type changes nothing.
  void SetModelTypePHM(unsigned char type);

  // 1 simple Weibull, 2 proportional hazards with complete data, 3 with
  // incomplete data, 4 interpolated, 5 combined, 6 marginal; 0 not selected.
  unsigned char GetModelType() const override { return m_modelType; }
  void SetModelType(unsigned char type) { m_modelType = type; }
  // The archive version of the statistical model (0 none, 1 or 2).
  unsigned char GetStatModelVersion() const override { return m_statModelVersion; }
  void SetStatModelVersion(unsigned char version) override { m_statModelVersion = version; }
  // Whether the model works with covariates.
  bool GetCovariatesFlag() const { return m_covariates != 0; }
  void SetCovariatesFlag(bool on) override { m_covariates = on ? 1 : 0; }

  // The statistical model (owned; null when none).  Setting it drops the
  // decision model (bound to the one before), points the model back to
  // this document and shows its estimations in this document's estimation
  // windows.
  StatModel* GetStatModel() const { return m_statModel.get(); }
  void SetStatModel(std::unique_ptr<StatModel> model);
  // The decision model (owned; null when none).  Setting one binds it to
  // the statistical model; without a statistical model it is not taken
  // (a decision model is never bound to a missing statistical model).
  OptModel* GetOptModel() const { return m_optModel.get(); }
  void SetOptModel(std::unique_ptr<OptModel> model);
  // Hand the statistical model (with it the decision model, which is bound
  // to it and goes) or the decision model over to the caller, which may
  // give them back with SetStatModel and SetOptModel; the model keeps none.
  std::unique_ptr<StatModel> ReleaseStatModel();
  std::unique_ptr<OptModel> ReleaseOptModel();
  bool HasDecisionModel() const override { return m_optModel != nullptr; }
  bool GetDecisionMaintenanceInterval(double& interval) const override;
  const HyperIndex* GetDecisionMaintenanceState() const override;
  std::vector<std::string> GetCovariateNames() const override;
  // The band-state model of a built proportional-hazards decision model.
  std::unique_ptr<BandStateModel> MakeBandStateModel() const override;

  // Makes the decision model of the current statistical model: a plain
  // Weibull one without covariates, a proportional-hazards one (state after
  // regular maintenance `maintenanceState`; for model type 3 with the
  // statistical model's regular maintenance) once the transition model is
  // estimated.  1 on success.  0 when there is no statistical model or the
  // transition model is not estimated yet: the decision model held before
  // then stays, so a failed rebuild loses nothing.
  int InitializeOptModel(const HyperIndex& maintenanceState);

  // The one-page "CBM Model Report" of the model (project data, life
  // distribution, transition model, decision model and strategy); the
  // caller owns it.
  std::unique_ptr<Vis2Tools> Report();
  // The default settings of a survival display for the model's present
  // state (owned by the caller), and the display horizon: ten mean
  // history lengths rounded up to two significant digits.
  std::unique_ptr<DispSurvivalDescriptor> GetADispSurvivalDescriptor(double& horizon);

  // Reads one number per line of `text` (blanks removed, lines split at
  // line breaks, empty lines passed over).  When every line is a number
  // the numbers replace `values` and their count is returned (0 for an
  // empty text).  Otherwise a warning headed by `title` names each
  // malformed line ("Row %d = '%s': Data format error", counting the
  // non-empty lines from 1) and ends "Row(s) ignored."; 0 is returned and
  // `values` holds one entry per line, the numbers read in order at its
  // front and 0 in the others.  A line that is not a finite number is
  // malformed.
  static int DecodingBands(const std::string& text, std::vector<double>& values, const std::string& title);

  // The decision model's costs and inspection interval; nothing, or 0,
  // without a decision model.
  void SetInspInterval(double interval);
  double GetInspInterval() const;
  void SetReplCost(double cost);
  double GetReplCost() const;
  void SetFailureCost(double cost);
  double GetFailureCost() const;

  // The database of the model (not owned; null when none).
  TLDataBase0* GetDataBase() const override { return m_database; }
  void SetDataBase(TLDataBase0* database) { m_database = database; }

  void SetModifiedFlag(bool modified = true) override { ui::Document::SetModifiedFlag(modified); }
  void SetHistoriesOutdated(int outdated) override { historiesOutdated = outdated; }

  EstimationWindows& GetEstimationWindows() { return m_estimationWindows; }

  // The one modeless tool dialog of the model (integrating models,
  // descriptive statistics, survival display), or null.  Its opener stores
  // it; the model neither creates nor deletes it, and a dialog that has
  // gone reads as null.  While it is set, New, Open and the scheme views'
  // procedure buttons are disabled.  Setting it updates the model's views,
  // so the open schemes disable their buttons at once.
  ui::Dialog* GetModelessDialog() const { return m_modelessDialog.data(); }
  void SetModelessDialog(ui::Dialog* dialog);
  // The dialog that sent the close message WM_MODELESS_DIALOG_CLOSED (its
  // address, never read) has gone: the slot is cleared when it held that
  // dialog (or holds one that is no longer open), and the model's views
  // are updated, so the open schemes enable their buttons again without
  // waiting for a paint.  A dialog that the model does not keep leaves the
  // slot as it is.
  void ModelessDialogClosed(const void* sender);
  // The last-histories dialogs open on the model.  They are tracked apart
  // from the tool dialog: they leave the scheme views' buttons and New and
  // Open alone, and closing one never clears the tool dialog.
  void AddLastHistoriesDialog(ui::Dialog* dialog);
  std::vector<ui::Dialog*> GetLastHistoriesDialogs() const;

  // The model record (TALVOModelSerialize.cpp).  Loading reads the whole
  // record before it changes the document; a damaged record raises
  // serial::ArchiveException, a refused one ModelRecordRefused after its
  // message, and the document stays as it was.
  void Serialize(serial::Archive& ar) override;
  const serial::Object& StoredObject() const override { return *this; }

  // The texts of the stored row.
  std::string GetSubmodelDescription() const override { return m_submodelDescription; }
  std::string GetDescription() const override { return description; }
  void SetDescription(const std::string& text) override { description = text; }
  std::string GetTimeUnit() const override { return timeUnit; }
  void SetTimeUnit(const std::string& unit) override { timeUnit = unit; }
  std::string GetCostUnit() const override { return costUnit; }
  void SetCostUnit(const std::string& unit) override { costUnit = unit; }
  bool StatVariablesDefined() const override;

  // --- Views ---

  // The template of a slot (null while the slot is empty).
  ui::DocTemplate* GetViewTemplate(ViewTemplate slot) const { return m_templates[slot].get(); }
  ui::DocTemplate* GetpVis2Template() const { return GetViewTemplate(kReportView); }
  // Fills a slot (the template is the model's; one there before goes).
  void SetViewTemplate(ViewTemplate slot, std::unique_ptr<ui::DocTemplate> viewTemplate);

  // Opens a new frame of the template's view on this model over the right
  // two thirds of the main window's client area, at full height, shown;
  // an open view of the same kind is not reused.  Null (nothing opens)
  // without a template or when the frame cannot be made.
  ui::ChildFrame* CreateSchemeView(ui::DocTemplate* viewTemplate);
  void GetDataSetupView() { OpenSchemeView(kDataSetupScheme); }
  void GetDataPreparationView() { OpenSchemeView(kDataPreparationScheme); }
  void GetPreprocessingView() { OpenSchemeView(kPreprocessingScheme); }
  void OnGetGeneralScheme() { OpenSchemeView(kOverviewScheme); }
  void GetWPHMView() { OpenSchemeView(kWPHMScheme); }
  void GetTPView() { OpenSchemeView(kTransitionScheme); }
  void GetDecModView() { OpenSchemeView(kDecisionScheme); }
  void GetStatPHMView() { OpenSchemeView(kModellingCovarScheme); }
  void GetDataEntryInspView() { OpenSchemeView(kInspectionsEntry); }
  void GetDataEntryEventsView() { OpenSchemeView(kEventsEntry); }
  void GetEstimateParamNoCovarView() { OpenSchemeView(kEstimationNoCovarScheme); }
  void GetDecModNoCovarView() { OpenSchemeView(kDecisionNoCovarScheme); }

  // Opens a report view in a new frame, shown on top, with the graph (may
  // be null) and its full report (may be null), or with report pages; the
  // view takes them over.  Null when the frame cannot be made.
  CVis2View* MakeVis2View(std::unique_ptr<Vis2> graph, std::unique_ptr<Vis2Report> report);
  CVis2View* MakeVis2View(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages);
  // Opens a multi-page report view in a new frame, shown on top, over the
  // graph pages and report pages (taken over).  The page titles: without
  // titles and subtitles, GetModSubmodName() once per page for as long as
  // both forms of the page exist; with titles only, the subtitles are the
  // model name once per title.  `decisionMenu` chooses menu 130 for the
  // first multi-page report of the model (129 otherwise), which every
  // later one keeps.  The frame shows the first page's caption.
  CVis2ViewMultiReport* MakeVis2View(std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                     std::vector<std::unique_ptr<Vis2Tools>> reports,
                                     const std::vector<std::string>* titles, bool& decisionMenu,
                                     const std::vector<std::string>* subtitles);
  // Titles the frame of `view` (a report window of this model) after its
  // report: `report`, then " - " and the model's title when it has one.
  void NameReportWindow(ui::View* view, const std::string& report) const;
  // Closes the frame of every view of the model; the model stays.
  void CloseViews();
  // Closes the frames of the model's views without asking to save.
  void OnCloseDocument() override;
  // The model is saved to its database by its own commands, never to a
  // file: closing a frame asks nothing.
  bool SaveModified() override { return true; }

  std::string projectTitle;
  std::string description;
  std::string timeUnit;
  std::string costUnit;
  // 1 until the Histories table is built from the current events and inspections.
  int historiesOutdated = 1;

 private:
  // The decision model of a record's version and kind (policy byte).
  static std::unique_ptr<OptModel> MakeDecisionModel(unsigned char version, unsigned char kind);

  std::string m_submodelName;
  int m_default = 0;
  std::string m_modelName;
  std::string m_submodelDescription;
  std::string m_dbName;
  // Declared before the statistical model, which shows itself in them.
  EstimationWindows m_estimationWindows;
  std::unique_ptr<StatModel> m_statModel;
  // After the statistical model it is bound to, so it goes first.
  std::unique_ptr<OptModel> m_optModel;
  TLDataBase0* m_database = nullptr;
  QPointer<ui::Dialog> m_modelessDialog;
  std::vector<QPointer<ui::Dialog>> m_lastHistoriesDialogs;
  unsigned char m_covariates = 0;
  unsigned char m_statModelVersion = 0;
  unsigned char m_modelType = 0;
  std::array<std::unique_ptr<ui::DocTemplate>, kTemplateCount> m_templates;

  // Fills the slots whose view classes exist.
  void MakeTemplates();
  void OpenSchemeView(ViewTemplate slot);
  // A new frame of the template's view on this model, initially updated
  // and hidden, and its view; null (no frame left) when either fails.
  template <class View>
  View* OpenReportFrame(ui::DocTemplate* viewTemplate, ui::ChildFrame*& frame);
};
