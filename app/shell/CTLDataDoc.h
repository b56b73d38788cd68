#pragma once
// The modelling document: the one open database of the program.  The class
// library makes it when New or Open succeeds and deletes it once it is
// closed; it embeds the program database object, which owns the database
// and the current model.  While it is open, g_pCurrentDoc names it: the
// rest of the program reaches the open database and the current model
// through that pointer, and null means that no database is open.
//
// Closing the document closes its windows, the current model (with the
// model's windows) and the database at once, so the file is free again
// before the object itself is deleted.

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "app/shell/TLDataBase.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"

class CDecisionView;
class CGridView;
class CTableCommandView;
class CTvItem;
class CVis2View;
class CVis2ViewMultiReport;
class TALVOModel;
class Vis2;
class Vis2Tools;

namespace ui {
class ChildFrame;
class DocTemplate;
}  // namespace ui

class CTLDataDoc : public ui::Document {
 public:
  // The filter, extension and title of the create-database dialog.
  static constexpr const char* kCreateFilter = "Database files (*.MDB)|*.MDB||";
  static constexpr const char* kCreateExtension = "mdb";
  static constexpr const char* kCreateTitle = "Create new database";

  CTLDataDoc();
  ~CTLDataDoc() override;

  TLDataBase& GetDataBase() { return m_database; }
  // The current model (null when no database is open).
  TALVOModel* GetCurrentModel() const { return m_database.GetCurrentModel(); }
  // Whether the current model keeps an open modeless tool dialog.
  bool HasModelessDialog() const;

  // Asks for the new file (Cancel gives false) and creates the database
  // from the template; in the modelling mode the model's general scheme
  // view opens.
  bool OnNewDocument() override;
  // Opens the database; in the modelling mode the model's general scheme
  // view opens.
  bool OnOpenDocument(const std::string& path) override;
  void OnCloseDocument() override;

  // Whether the decision database has every table (and Decisions every
  // field) that storing a decision model needs: with `integrated` also
  // those of integrated models, for a marginal current model also its
  // mapping tables.  False after the message of the first one missing.
  bool CheckDecisionTables(bool integrated);

  // --- Derived covariates (CTLDataDocDerived.cpp) ---

  // Asks for a composite covariate of the current model's covariates (its
  // dialog), appends its definition to the output-variable script and
  // starts the submodel chosen there.  False when nothing was added (a
  // message has said why, or the user cancelled).
  bool AddCompositeCovariate();
  // The same for lagged copies of the working table's covariates.
  bool AddLaggedCovariates();

  // --- Events and histories windows (CTLDataDocEventWindows.cpp) ---

  // The remembered windows while they are open (null once closed).
  ui::ChildFrame* GetEventsWindow() const;
  ui::ChildFrame* GetHistoriesWindow() const;

  // --- Windows of the document (CTLDataDocWindows.cpp) ---

  // A new grid window over the stored table or query `name`, titled by the
  // name and focused; its view, or null when no window could be made.
  CGridView* OpenTableView(const std::string& name);
  // A new, shown program window; its view, or null.
  CTableCommandView* OpenCommandView();
  // A new report window of the document over `graph` with the pages of its
  // full report (null-free); the view, or null when no window could be
  // made (the drawings are freed then).
  CVis2View* MakeVis2View(std::unique_ptr<Vis2> graph, std::vector<std::unique_ptr<Vis2Tools>> pages);
  // A new multi-page report window (menu 130 in the decision mode).
  CVis2ViewMultiReport* MakeVis2View(std::vector<std::unique_ptr<Vis2Tools>> graphs,
                                     std::vector<std::unique_ptr<Vis2Tools>> reports,
                                     const std::vector<std::string>* titles,
                                     const std::vector<std::string>* subtitles);

  // --- Data windows (CTLDataDocDataViews.cpp) ---

  // The inspections window (graphs beside the Inspections grid) over `sql`,
  // its unit list by unit or by history; the frame, or null when it could
  // not be made or filled (it is closed then).
  ui::ChildFrame* OpenInspectionsView(const std::string& sql, bool byUnit);
  // The same with the events view and the Events grid under them.
  ui::ChildFrame* OpenInspectionsHistoriesView(const std::string& sql, bool byUnit);
  // The remembered inspections windows (null when none is open).
  ui::ChildFrame* GetInspectionsWindow() const;
  ui::ChildFrame* GetInspectionsHistoriesWindow() const;

  // --- Created data and the last-history window (CTLDataDocCreatedData.cpp) ---

  // The last histories of `units` (those that belong to `modelName`) in
  // graphs beside their Inspections rows: a new window, or the open one
  // brought forward as it is (whatever the units asked now).  Null when
  // the window could not be made or filled (the reasons are shown; the
  // window is discarded).
  ui::ChildFrame* OpenLastHistoryView(std::vector<std::string> units, const std::string& modelName);
  // The remembered last-history window (null when none is open).
  ui::ChildFrame* GetLastHistoryWindow() const;

  // Shows the current model's report in a new report window (nothing
  // without a current model).
  void ShowModelReport();

  // The database tree's item handlers: double click opens, the Delete key
  // deletes (after a question for tables and queries; "Models" only beeps).
  long OnTableItemEvent(CTvItem* item, unsigned code);
  long OnProgramItemEvent(CTvItem* item, unsigned code);

 private:
  // The document's commands and their enable rules.
  void MapCommands();
  void MakeWindowTemplates();
  // Builds the model input tables of `modelType` (the builder reports).
  void CreateModelTables(unsigned char modelType);
  // View Events and View Histories with their enable rules.
  void MapEventWindowCommands();
  void OnViewEvents();
  void OnViewHistories();
  void OnSelectCurrentModel();
  void OnStoreDecisionModel();
  void OnCompactDatabase();
  // View Model Report: the current model's report in the modelling mode,
  // the decision frame's in the decision mode.
  void ViewModelReport();
  bool IsModellingMode() const;
  // The decision frame showing the document, or null.
  CDecisionView* DecisionFrame() const;
  // Opens a program window on the stored script `name`.
  void OpenScript(const std::string& name);
  // Opens a fresh program window of `type` (1 SQL, 2 command language).
  void OpenCommand(int type);

  // The descriptive statistics of one and of two variables (Edit >
  // Descriptive Statistics): the selection dialog, then the conditions
  // dialog as the model's modeless tool dialog.
  void MapStatisticsCommands();
  void OnStatisticsOneVariable();
  void OnStatisticsTwoVariables();

  // The output-variable script into `script`; false after a message.
  bool LoadOutputScript(std::string& script);
  // The covariates and output variables a new covariate must not be named like.
  std::vector<std::string> ExistingCovariateNames();
  // Saves the current model, gives it the submodel `submodel` with emptied
  // statistical and decision models, stores `script` as the
  // output-variable script with the new submodel, loads that submodel and
  // opens its scheme views.  A script that does not parse changes nothing:
  // false after the language's message.
  bool StartDerivedSubmodel(const std::string& script, const std::string& submodel);

  // The database checks (CTLDataDocChecks.cpp).
  void MapCheckCommands();
  // Shows the report of the table design check.
  void OnCheckTableDesign();
  // Runs the data check and shows its report.
  void OnCheckData();

  // The data windows' commands and templates.
  void MapDataViewCommands();
  void OnViewInspections();
  void OnCrossGraph();

  // Create Ident List Table and Create Initial Data > Events.
  void MapCreatedDataCommands();
  void OnCreateIdentList();
  void OnInitialEventData();

  // No longer the current document; false.
  bool Failed();

  TLDataBase m_database;
  std::unique_ptr<ui::DocTemplate> m_gridTemplate;
  std::unique_ptr<ui::DocTemplate> m_eventsTemplate;
  std::unique_ptr<ui::DocTemplate> m_historiesTemplate;
  QPointer<ui::ChildFrame> m_eventsWindow;
  QPointer<ui::ChildFrame> m_historiesWindow;
  std::unique_ptr<ui::DocTemplate> m_commandTemplate;
  std::unique_ptr<ui::DocTemplate> m_singleReportTemplate;  // made on first use
  std::unique_ptr<ui::DocTemplate> m_multiReportTemplate;   // made on first use
  std::unique_ptr<ui::DocTemplate> m_inspectionsTemplate;
  std::unique_ptr<ui::DocTemplate> m_inspectionsEventsTemplate;
  std::unique_ptr<ui::DocTemplate> m_crossGraphTemplate;
  QPointer<ui::ChildFrame> m_inspectionsWindow;
  QPointer<ui::ChildFrame> m_inspectionsHistoriesWindow;
  std::unique_ptr<ui::DocTemplate> m_lastHistoryTemplate;
  QPointer<ui::ChildFrame> m_lastHistoryWindow;
};

// The open modelling document, or null.
extern CTLDataDoc* g_pCurrentDoc;
