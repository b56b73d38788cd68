#pragma once
// "Decision Model Parameters" (dialog 118) of a proportional-hazards
// decision model: the report texts, the submodel, the objective and its
// costs, the inspection interval, the minimal preventive replacement time,
// the regular maintenance interval and the two covariate states (initial,
// and after maintenance), edited in the state editor.
//
// Every OK that reaches the state step writes the edited states into the
// model, also when a message keeps the dialog open; Cancel puts back the
// states the model had when the dialog opened.  For an incomplete-data
// model (type 3) the regular maintenance comes from the estimation: its
// controls and the maintenance state are read-only.

#include "corelib/data/HyperIndex.h"
#include "corelib/views/DecisionParametersDialog.h"

class StatModel;

class CDGGenProj : public DecisionParametersDialog {
 public:
  enum : unsigned {
    IDD = 118,
    IDC_INSPECTION_INTERVAL = 1024,
    IDC_MAINTENANCE_INTERVAL = 1026,
    IDC_BASIC_COST = 1028,
    IDC_BASIC_AVAILABILITY = 1029,
    IDC_MIN_PREVENTIVE = 1030,
    IDC_MAINTENANCE = 1040,
    IDC_MAINTENANCE_LABEL = 1041,
    IDC_CHECK_HINT = 1042,
    IDC_EDIT_INITIAL_STATE = 1051,
    IDC_EDIT_MAINTENANCE_STATE = 1052,
    IDC_COST_AND_AVAILABILITY = 1154,
  };

  // For the document (not owned).
  explicit CDGGenProj(const ModelDocument* document, QWidget* parent = nullptr);

  const StatModel* m_statModel = nullptr;
  double m_meanHistoryLength = 0;
  double m_inspInterval = 0;
  double m_minPrev = 0;
  double m_maintInterval = 0;
  int m_maintEntered = 0;
  unsigned char m_shapeBelowOne = 0;
  // The model's states (not owned) and the dialog's working copies.
  HyperIndex* m_initialState = nullptr;
  HyperIndex* m_maintenanceState = nullptr;
  HyperIndex m_initialWork, m_maintenanceWork;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool IncompleteData() const;
  void ShowMaintenance();
  void OnMaintenance();
  void EditState(bool initial);
  void WriteStates();

  HyperIndex m_initialKept, m_maintenanceKept;
};
