#pragma once
// "Integrating Models" (dialog 209): the modeless dialog in which the
// analyst builds, changes and deletes integrated models and starts their
// reports.  One of six procedures is chosen in the procedure list and
// carried out with Apply: New, Edit, Delete, Report (the integrated cost
// analysis), Decision Reports (the integrated decision report, for chosen
// units or integrated histories) and Store Integrated Model (into the
// decision database).  OK writes the edited list of integrated models back
// (IntegratedModelList::WriteBack) and closes; Cancel closes without
// writing.
//
// The dialog is the current model's modeless tool dialog while it is
// open; the current model is saved when the dialog is made and loaded
// again (with its general scheme view) when it closes, since the reports
// load each incorporated model in turn.  When its window goes it tells the
// main frame (WM_MODELESS_DIALOG_CLOSED) and deletes itself.

#include <string>
#include <vector>

#include "corelib/data/IntegratedHistories.h"
#include "corelib/data/IntegratedModels.h"
#include "corelib/decision/IntegratedCostAnalysis.h"
#include "corelib/views/CEditHook.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"

class TLDataBase;
class CVis2View;
class CVis2ViewMultiReport;
namespace ui {
class ListCtrl;
}

class CDlgIntegratingModels : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 209,
    IDC_RELIABILITY = 1149,
    IDC_DENSITY = 1150,
    IDC_GROUPED = 1152,
    IDC_RISK = 1153,
    IDC_NAME = 1073,
    IDC_APPLY = 1099,
    IDC_PROCEDURE = 1171,
    IDC_PROCEDURE_GROUP = 1173,
    IDC_IDENTS = 1174,
    IDC_PROCEDURE_TEXT = 1175,
    IDC_IDENT_GROUP = 1176,
    IDC_HISTORIES = 1177,
    IDC_INCORPORATED = 1157,
    IDC_MODELS = 1159,
    IDC_SUBMODELS = 1162,
    IDC_BASE = 1164,
  };

  enum IntegratingProcedure : int {
    kNone = 0,
    kNew = 1,
    kEdit = 2,
    kDelete = 3,
    kReport = 4,
    kDecisionReports = 5,
    kStore = 6,
  };

  explicit CDlgIntegratingModels(TLDataBase& db, QWidget* parent = nullptr);
  ~CDlgIntegratingModels() override;

  // The launcher (command 32880): makes the dialog, and when it finished
  // its initialisation makes it the current model's tool dialog and shows
  // it.  A document has one such dialog, which closes with it: while it is
  // open, the launcher brings it forward (as the current tool dialog)
  // instead.  Null (after "Error creating Dialog 1" when its window could
  // not be made, silently when the list could not be read).
  static CDlgIntegratingModels* Open(TLDataBase& db);

  // --- What the user does (the controls call these) ---

  void ChooseProcedure(IntegratingProcedure procedure);
  void ChooseIntegratedModel(int index);  // an entry of the name box
  void TypeName(const std::string& text);  // typing into the name box
  void ChooseBase(const std::string& base);
  void ChooseModel(int index);             // an entry of the model list
  void ToggleSubmodel(int row);            // the mark of a submodel row
  void ClickIncorporated(int row, int column);
  // Ends the editing of the interval of incorporated row `row` with `text`.
  void EndIntervalEdit(int row, const std::string& text);
  void ToggleIdent(int row);
  void OnHistoriesButton();
  void OnApply();
  void OnRisk();
  void OnReliability();
  void OnDensity();
  void OnGrouped();
  // OK writes the list back; both close the dialog.
  void OnOK() override;
  void OnCancel() override;

  // --- State, for the program and its tests ---

  IntegratingProcedure Procedure() const { return m_procedure; }
  const IntegratedModelList& List() const { return m_list; }
  IntegratedModelItem* Current() const;
  bool HistoryMode() const { return m_historyMode; }
  const IntegratedHistoryList& Histories() const { return m_histories; }
  bool Initialised() const { return m_initialised; }
  // The report windows opened last (null when none).
  CVis2View* LastCostReport() const { return m_lastCostReport; }
  CVis2ViewMultiReport* LastDecisionReport() const { return m_lastDecisionReport; }
  bool LowerGroupShown() const;

 protected:
  bool OnInitDialog() override;

 private:
  ui::ListCtrl* ListOf(unsigned id) const;
  std::string NameText() const;
  void SetNameText(const std::string& text);
  void FillProcedureList(bool all);
  void FillNameBox();
  void ShowIncorporated();
  void SetIntervalHeading(int row);
  void FillModelList(const std::string& base, const std::string& select);
  void FillSubmodels(const std::string& model, const std::string* submodel);
  void SelectBase(const std::string& base);
  void EnableApply(bool on);
  void ShowLowerGroup(bool show);
  void ShowUnits();
  void ShowHistoryChoices();
  void LeaveHistoryMode();
  void ResetOptions();
  void ResetAfterApply();
  // The incorporated list's rows as pairs (mark 1, intervals +infinity).
  std::vector<IncorporatedModel> IncorporatedRows() const;
  std::vector<std::string> ChosenUnits() const;

  bool ApplyNew();
  void ApplyEdit();
  void ApplyDelete();
  void ApplyReport();
  void ApplyDecisionReports();
  void ApplyStore();
  // Ends the dialog; the current model comes back, saved first with
  // `saveCurrent`.
  void Close(bool saveCurrent);

  TLDataBase& m_db;
  IntegratedModelList m_list;
  IntegratingProcedure m_procedure = kNone;
  // The index of the current record in m_list.items (-1: none).
  int m_current = -1;
  ui::ImageList m_images;
  bool m_initialised = false;
  bool m_failureRisk = false, m_reliability = false, m_density = false;
  bool m_historyMode = false;
  bool m_groupedByModel = false;  // ticked 1152: by ident and model name
  bool m_closing = false;
  bool m_openingInterval = false;  // the click on an interval cell opens it
  std::string m_modelName, m_submodelName;  // the current model, reloaded on closing
  IntegratedReportSizes m_sizes;
  IntegratedHistoryList m_histories;
  CEditHook m_editHook;
  int m_lowerTop = 0, m_fullHeight = 0;
  CVis2View* m_lastCostReport = nullptr;
  CVis2ViewMultiReport* m_lastDecisionReport = nullptr;
};
