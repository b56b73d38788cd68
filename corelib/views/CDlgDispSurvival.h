#pragma once
// "Display Survival Probabilities" (dialog 148): the modeless display of
// how likely a unit is to survive, or when it is likely to fail, given its
// working age and covariate state.  The user edits the settings of one
// display (a DispSurvivalDescriptor, owned by the dialog) and asks for
// reports: each press of "R&eport" opens a new multi-page report view of
// the model, and the dialog stays open.
//
// A model with covariates (type above 1, covariates flag set) shows the
// survival probabilities or the conditional reliability of its transition
// model; any other model shows the conditional reliability of its plain
// Weibull decision model only.
//
// The report checks the settings in a fixed order and stops at the first
// that fails, after its message; the settings that the report had taken
// until then (working age, observation interval, regular maintenance) go
// back to what the last report took, so a failed report leaves the
// settings as they were.
//
// The dialog is the model's modeless tool dialog while it is open (see
// TALVOModel::GetModelessDialog).  When its window goes it deletes itself
// with its settings and tells the main frame (WM_MODELESS_DIALOG_CLOSED).

#include <memory>
#include <string>
#include <vector>

#include "corelib/decision/DispSurvivalDescriptor.h"
#include "corelib/views/BandRangeChoice.h"
#include "platform/ui/Dialog.h"

class StatModel;
class Vis2Tools;
class TALVOModel;

class CDlgDispSurvival : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 148,
    IDC_MAINTENANCE_DURATION = 1026,
    IDC_MAINTENANCE = 1040,
    IDC_DURATION_LABEL = 1041,
    IDC_CHECK_TO_ENTER = 1042,
    IDC_INITIAL_STATE = 1051,
    IDC_MAINTENANCE_STATE = 1052,
    IDC_INTERVAL = 1055,
    IDC_WORKING_AGE = 1056,
    IDC_REPORT = 1068,
    IDC_SURVIVAL = 1146,
    IDC_RELIABILITY = 1147,
    IDC_RUL = 1148,
    IDC_UNIT = 1149,
    IDC_DENSITY = 1151,
  };

  // Takes the settings over; the model document and its statistical model
  // are those of the settings' transition model.  `unused` is kept for
  // the openers that pass a parent here.
  explicit CDlgDispSurvival(std::unique_ptr<DispSurvivalDescriptor> descriptor, QWidget* unused = nullptr);
  ~CDlgDispSurvival() override;

  // Opens the display over the transition model of `model`'s statistical
  // model as the model's modeless tool dialog, a child of `parent`, and
  // shows it.  Null, after "Error Creating Dialog Object" or "Error
  // creating Dialog", when it cannot be made; the model's dialog is then
  // left as it was.
  static CDlgDispSurvival* Open(TALVOModel& model, QWidget* parent);
  // Makes Open the scheme views' way of opening the display (done when the
  // library loads).
  static void InstallInSchemes();

  // 10 times the mean history length rounded up to an integer, then
  // rounded up at its second digit: 123.4 gives 1300, 5.5 gives 55.
  static double DisplayHorizon(double meanHistoryLength);

  const DispSurvivalDescriptor& Descriptor() const { return *m_descriptor; }
  TALVOModel* Model() const { return m_model; }
  int OtherIndex() const { return m_other; }
  double Horizon() const;
  bool IsCovariateModel() const { return m_covariateModel; }

  // The report: checks the settings and opens the report view; false,
  // after the message of the failed check, when it made none.
  bool Report();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  // What a report takes into the settings, kept to undo a failed one.
  struct Taken {
    double workingAge, observationInterval, maintenanceInterval;
    bool maintenanceOn;
  };

  int Count() const;
  bool SurvivalMode() const;
  std::vector<band_choice::BandRange> Ranges() const;
  void StoreRange(int covariate, const band_choice::BandRange& range);
  void FillOtherList();
  void FillBandLists();
  void Refill() {
    FillOtherList();
    FillBandLists();
  }
  void OnBandChosen(unsigned id);
  void OnDisplayChosen();
  void OnOtherChosen();
  void OnIgnore();
  void OnMode(bool survival);
  void OnMaintenanceCheck();
  void OnWorkingAgeChange();
  void OnEditInitialState();
  void OnEditMaintenanceState();
  // Shows `text`, gives control `focus` (when not 0) the focus and undoes
  // what the report took; false.
  bool Refuse(const std::string& text, unsigned focus);
  bool CheckSettings();
  void MakeCovariatePages();
  void MakeWeibullPages();
  // Opens the multi-page report view of the pages, titled with the model
  // name; `fit` fits its frame to the first page.
  void ShowPages(std::vector<std::unique_ptr<Vis2Tools>> graphs, std::vector<std::unique_ptr<Vis2Tools>> reports,
                 bool fit);

  std::unique_ptr<DispSurvivalDescriptor> m_descriptor;
  TALVOModel* m_model = nullptr;
  StatModel* m_statModel = nullptr;
  int m_other = -1;
  bool m_covariateModel = false;
  int m_maintenanceCheck = 0;
  double m_maintenanceDuration = 0;
  std::string m_workingAgeText;
  std::string m_intervalText;
  Taken m_taken{};
};
