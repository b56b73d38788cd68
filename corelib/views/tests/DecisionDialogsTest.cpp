// The decision models' parameter dialogs, the current-values dialog of the
// sample decisions and the comparison dialog, driven offscreen through the
// hooks the library installs.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "DialogTestSupport.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/decision/tests/DecisionFixture.h"
#include "corelib/stat/Gamma.h"
#include "corelib/views/CDGGenProj.h"
#include "corelib/views/CDGGenProjSW.h"
#include "corelib/views/CDlgComparison.h"
#include "corelib/views/CDlgCurCovar.h"
#include "corelib/views/CDlgEditState.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WaitCursor.h"

namespace {

using dialog_testing::Enabled;
using dialog_testing::Items;
using dialog_testing::Pick;
using dialog_testing::Visible;
using dialog_testing::WithDialog;
using Texts = std::vector<std::string>;
using D = CDGGenProj;

// Negative infinity is what the model reports for the basic replacement and failure costs once the
// cost-and-availability objective is confirmed; EXPECT_EQ compares it exactly.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A proportional-hazards decision model of Fe (3 bands) and Cu (2 bands):
// C 100, K 200, inspections every 5, mean history length 10.
struct PHDecision {
  // The default shape of 1.5 is above 1, so the dialog asks no minimal replacement time; a case
  // passes 0.8 to make that field required. The decision model is built with C 100, K 200 and an
  // inspection interval of 5 over a statistical model with scale 100 and mean history length 10.
  explicit PHDecision(double beta = 1.5, unsigned char type = kPHMComplete) {
    document.SetModelName("Pumps");
    document.SetSubmodelName("Base", " ");
    document.SetModelType(type);
    document.SetStatModel(
        decision_testing::MakeStatModel(100, beta, {{"Fe", {0, 1, 2}, 0.5}, {"Cu", {0, 2}, 0.2}}, 10));
    document.SetCovariatesFlag(true);
    auto made = decision_testing::MakeDecisionModel(*document.GetStatModel(), 100, 200, 5);
    // The order is title, model name, description, time unit, cost unit: the dialog later shows
    // "Fleet", "Pumps", "Oil analysis", then "$" as cost unit and "days" as time unit.
    made->SetTexts("Fleet", "Pumps", "Oil analysis", "days", "$");
    // The raw pointer is taken before the move, because `made` is empty once SetOptModel has taken
    // the unique_ptr.
    model = made.get();
    document.SetOptModel(std::move(made));
  }
  // Opens the parameter dialog, runs `act` on it and returns what
  // EditGeneralData returned.
  bool Edit(std::function<void(D&)> act) {
    // EditGeneralData shows the dialog itself, so every `act` in this file closes it with OK,
    // Cancel, Return or Escape; otherwise the modal run would not return.
    return WithDialog<D>(D::IDD, std::move(act), [this] { return model->EditGeneralData(); });
  }
  // Holds the decision model; `model` stays valid only as long as this document does.
  TALVOModel document;
  // Non-owning; tests use it to preset values before Edit and to read what OK wrote.
  OptModelPH* model;
};

// Writes a control's text directly; the dialog reads it only when OK runs its data exchange.
void Set(QWidget* form, unsigned id, const std::string& text) { ui::SetDlgItemText(form, id, text); }

}  // namespace

// Cancel closes the dialog, so the test only reads the initial layout. The failure field shows C+K
// = 100 + 200 = 300, not K alone.
TEST(CDGGenProj, ShowsTheModelsTextsCostsAndMaintenance) {
  PHDecision f;
  Texts texts;
  std::vector<bool> shown, enabled;
  int checked = -1;
  const bool confirmed = f.Edit([&](D& d) {
    for (const unsigned id : std::initializer_list<unsigned>{D::IDC_PROJECT_TITLE, D::IDC_MODEL_NAME, D::IDC_DESCRIPTION, D::IDC_CURRENT_SUBMODEL,
                              D::IDC_COST_UNIT, D::IDC_TIME_UNIT, D::IDC_COST_GROUP, D::IDC_C_LABEL, D::IDC_CK_LABEL,
                              D::IDC_REPLACEMENT_COST, D::IDC_FAILURE_COST, D::IDC_INSPECTION_INTERVAL})
      texts.push_back(ui::GetDlgItemText(&d, id));
    for (const unsigned id : std::initializer_list<unsigned>{D::IDC_COST_GROUP, D::IDC_DOWNTIME_GROUP, D::IDC_MAINTENANCE_INTERVAL,
                              D::IDC_MAINTENANCE_LABEL, D::IDC_CHECK_HINT})
      shown.push_back(Visible(&d, id));
    for (const unsigned id : std::initializer_list<unsigned>{D::IDC_EDIT_MAINTENANCE_STATE, D::IDC_MIN_PREVENTIVE, D::IDC_MAINTENANCE})
      enabled.push_back(Enabled(&d, id));
    checked = ui::IsDlgButtonChecked(&d, D::IDC_BASIC_COST);
    // Cancel keeps the model as it was and makes EditGeneralData return false.
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(texts, (Texts{"Fleet", "Pumps", "Oil analysis", "Base", "$", "days", "Cost", "&Replacement (C)",
                          "&Failure (C+K)", "100", "300", "5"}));
  // The cost group and the check hint are shown. The downtime group, the maintenance interval and
  // its label are hidden while maintenance is off.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true}));
  // Shape above 1: no minimal replacement time; no interval: no state.
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
  // IsDlgButtonChecked gives 1 for a checked button: basic cost is the preselected objective.
  EXPECT_EQ(checked, 1);
}

// Switches through the other objectives and back, recording after each one the group title, both
// labels, whether the cost unit is enabled, which group control is visible and the optimize-cost
// check.
TEST(CDGGenProj, TheCostGroupFollowsTheObjective) {
  PHDecision f;
  std::vector<Texts> layouts;
  f.Edit([&](D& d) {
    // The fifth entry tells whether IDC_COST_GROUP is visible, not which group is shown by name.
    const auto note = [&] {
      layouts.push_back({ui::GetDlgItemText(&d, D::IDC_COST_GROUP), ui::GetDlgItemText(&d, D::IDC_C_LABEL),
                         ui::GetDlgItemText(&d, D::IDC_CK_LABEL), Enabled(&d, D::IDC_COST_UNIT) ? "unit" : "-",
                         Visible(&d, D::IDC_COST_GROUP) ? "cost" : "downtime",
                         ui::IsDlgButtonChecked(&d, D::IDC_OPTIMIZE_COST) == 1 ? "optimize cost" : "-"});
    };
    // Availability keeps the cost group control but relabels it "Downtime" with Tp/Tf labels, and
    // disables the cost unit.
    uitest::ClickButton(&d, D::IDC_BASIC_AVAILABILITY);
    note();
    // Cost and availability hides the cost group in favour of the downtime group, empties both
    // labels and checks optimize cost.
    uitest::ClickButton(&d, D::IDC_COST_AND_AVAILABILITY);
    note();
    // Returning to basic cost restores the cost labels and the unit. Optimize cost stays checked
    // from the previous step.
    uitest::ClickButton(&d, D::IDC_BASIC_COST);
    note();
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  EXPECT_EQ(layouts, (std::vector<Texts>{
                         {"Downtime", "P&reventive (Tp)", "&Failure (Tf)", "-", "cost", "-"},
                         {"Downtime", "", "", "-", "downtime", "optimize cost"},
                         {"Cost", "&Replacement (C)", "&Failure (C+K)", "unit", "cost", "optimize cost"},
                     }));
}

// Each entry that OK refuses, with the warning it gives; the dialog stays
// open and the model keeps its values.
TEST(CDGGenProj, OKRefusesWhatCannotMakeAPolicy) {
  // The pairs of cases bracket each bound. The failure field holds C+K, so 104 over C 100 gives a
  // ratio of 1.04, refused, and 105 gives 1.05, accepted. Inspection 20 (twice the mean history of
  // 10) passes and 20.01 fails. Maintenance 60 (six means) passes and 60.5 fails. Several failures
  // join into one message in check order. An unreadable number yields only the data-exchange
  // message.
  const struct {
    const char* what;
    double beta;
    std::function<void(D&)> enter;
    const char* message;  // null: accepted
  } cases[] = {
      {"ratio 1.04", 1.5, [](D& d) { Set(&d, D::IDC_FAILURE_COST, "104"); }, "Your cost ratio is close to 1.\n"},
      {"ratio 1.05", 1.5, [](D& d) { Set(&d, D::IDC_FAILURE_COST, "105"); }, nullptr},
      {"no replacement cost", 1.5, [](D& d) { Set(&d, D::IDC_REPLACEMENT_COST, "0"); },
       "Replacement Cost must be > 0!\n"},
      {"failure as cheap", 1.5, [](D& d) { Set(&d, D::IDC_FAILURE_COST, "100"); },
       "Failure Cost must be greater than Replacement Cost.\n"},
      {"no inspection", 1.5, [](D& d) { Set(&d, D::IDC_INSPECTION_INTERVAL, "0"); },
       "Inspection Interval duration must be > 0!\n"},
      {"inspection 10/201", 1.5, [](D& d) { Set(&d, D::IDC_INSPECTION_INTERVAL, "0.0497"); },
       "Inspection Interval is too short.\n"},
      {"inspection twice the mean", 1.5, [](D& d) { Set(&d, D::IDC_INSPECTION_INTERVAL, "20"); }, nullptr},
      {"inspection longer", 1.5, [](D& d) { Set(&d, D::IDC_INSPECTION_INTERVAL, "20.01"); },
       "Inspection Interval is too long.\n"},
      {"maintenance 6 means", 1.5,
       [](D& d) {
         uitest::ClickButton(&d, D::IDC_MAINTENANCE);
         Set(&d, D::IDC_MAINTENANCE_INTERVAL, "60");
       },
       nullptr},
      {"maintenance longer", 1.5,
       [](D& d) {
         uitest::ClickButton(&d, D::IDC_MAINTENANCE);
         Set(&d, D::IDC_MAINTENANCE_INTERVAL, "60.5");
       },
       "Regular Maintenance Interval is too long.\n"},
      {"maintenance short", 1.5,
       [](D& d) {
         uitest::ClickButton(&d, D::IDC_MAINTENANCE);
         Set(&d, D::IDC_MAINTENANCE_INTERVAL, "0.04");
       },
       "Regular Maintenance Interval is too short.\n"},
      {"maintenance 0", 1.5,
       [](D& d) {
         uitest::ClickButton(&d, D::IDC_MAINTENANCE);
         Set(&d, D::IDC_MAINTENANCE_INTERVAL, "0");
       },
       "Regular Maintenance Interval must be > 0!\n"},
      {"shape below 1 without minimal time", 0.8, [](D&) {}, "Minimal Preventive Replacement Time must be >0!\n"},
      {"shape below 1 with minimal time", 0.8, [](D& d) { Set(&d, D::IDC_MIN_PREVENTIVE, "1"); }, nullptr},
      {"several at once", 1.5,
       [](D& d) {
         Set(&d, D::IDC_REPLACEMENT_COST, "0");
         Set(&d, D::IDC_INSPECTION_INTERVAL, "0");
       },
       "Replacement Cost must be > 0!\nInspection Interval duration must be > 0!\n"},
      // A value the data exchange cannot read: its message alone, no check
      // on the value held before.
      {"unreadable", 1.5, [](D& d) { Set(&d, D::IDC_INSPECTION_INTERVAL, "abc"); }, "Please enter a number."},
  };
  // Each case builds a fresh fixture and prompter, so one case's entries and messages never leak
  // into the next. The scope installs the scripted prompter only until the iteration ends.
  for (const auto& c : cases) {
    PHDecision f(c.beta);
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    bool stayed = false;
    const bool confirmed = f.Edit([&](D& d) {
      c.enter(d);
      uitest::ClickButton(&d, ui::IDOK);
      // A refused OK leaves the dialog visible. The test then cancels it so the modal run ends and
      // Edit returns false.
      stayed = d.isVisible();
      if (stayed) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(prompter.texts(), c.message ? Texts{c.message} : Texts{}) << c.what;
    EXPECT_EQ(stayed, c.message != nullptr) << c.what;
    EXPECT_EQ(confirmed, c.message == nullptr) << c.what;
    // Even in the case that enters a replacement cost of 0, the model still holds 100 after a
    // refusal.
    if (c.message) EXPECT_EQ(f.model->GetReplCost(), 100) << c.what;
  }
}

// With a shape of 1 or more no minimal replacement time is asked, yet a
// negative one (from elsewhere) is still refused.
TEST(CDGGenProj, ANegativeMinimalReplacementTimeIsRefusedWhateverTheShape) {
  // The shape is 1.5, so the minimal-time field is disabled. The negative value is put on the
  // model directly, and OK still checks it.
  PHDecision f(1.5);
  f.model->SetMinPrevTime(-1);
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  f.Edit([&](D& d) {
    uitest::ClickButton(&d, ui::IDOK);
    if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
  });
  // This refusal says ">=0", while a shape below 1 with no time entered gets ">0" in the table
  // above.
  EXPECT_EQ(prompter.texts(), Texts{"Minimal Preventive Replacement Time must be >=0!\n"});
}

TEST(CDGGenProj, ObjectiveFiveNeedsADowntimeAndACostInEachGroup) {
  const struct {
    // The six entries follow this order into the six fields written below.
    std::vector<std::string> values;  // Cp, Cf, Tp, Tf, Ap, Af
    const char* message;
    unsigned icon;
  } cases[] = {
      {{"10", "50", "0", "0", "0", "0"},
       "Both Downtime Durations equal 0.\nUse Basic Cost Replacement Strategy\nor enter at least one non-zero value.",
       sys::MB_ICONWARNING},
      {{"0", "50", "2", "4", "0", "1"},
       "If Downtime Duration is greater than 0.0,\nthen either Fixed Cost or Downtime Cost per Unit Time must be "
       "greater than 0.0in Replacement group",
       sys::MB_ICONWARNING},
      {{"0", "0", "2", "0", "1", "0"},
       "If Downtime Duration equals 0.0, then Fixed Cost must be greater than 0.0\n in Failure group",
       sys::MB_ICONWARNING},
      {{"10", "50", "2", "4", "1", "3"}, nullptr, 0},
  };
  for (const auto& c : cases) {
    PHDecision f;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    const bool confirmed = f.Edit([&](D& d) {
      // The six fields are reachable only after the cost-and-availability objective is chosen.
      uitest::ClickButton(&d, D::IDC_COST_AND_AVAILABILITY);
      const unsigned ids[] = {D::IDC_FIXED_COST_P, D::IDC_FIXED_COST_F,    D::IDC_DOWNTIME_P,
                              D::IDC_DOWNTIME_F,   D::IDC_DOWNTIME_COST_P, D::IDC_DOWNTIME_COST_F};
      // The index is cast so the vector subscript has an unsigned type.
      for (int i = 0; i < 6; ++i) Set(&d, ids[i], c.values[static_cast<std::size_t>(i)]);
      uitest::ClickButton(&d, ui::IDOK);
      if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(prompter.texts(), c.message ? Texts{c.message} : Texts{});
    // Masking the flags keeps only the icon bits. Every refusal in this table carries the warning
    // icon.
    if (c.message) EXPECT_EQ(prompter.shown()[0].flags & sys::MB_ICONMASK, c.icon);
    EXPECT_EQ(confirmed, c.message == nullptr);
    if (confirmed) {
      EXPECT_EQ(f.model->GetStrategy(), DMT_COST_AND_AVAILABILITY);
      // Under this objective the basic costs are not kept as numbers; they become negative
      // infinity.
      EXPECT_EQ(f.model->GetReplCost(), -kInf);
      EXPECT_EQ(f.model->GetFailureCost(), -kInf);
      EXPECT_EQ((std::vector<double>{f.model->GetCp(), f.model->GetCf(), f.model->GetTp(), f.model->GetTf(),
                                     f.model->GetAp(), f.model->GetAf()}),
                (std::vector<double>{10, 50, 2, 4, 1, 3}));
      // Reopened, the basic costs show empty.
      Texts costs;
      // A second Edit on the same fixture shows how the stored -infinity costs come back to the
      // form: as empty fields.
      f.Edit([&](D& d) {
        costs = {ui::GetDlgItemText(&d, D::IDC_REPLACEMENT_COST), ui::GetDlgItemText(&d, D::IDC_FAILURE_COST)};
        uitest::ClickButton(&d, ui::IDCANCEL);
      });
      EXPECT_EQ(costs, (Texts{"", ""}));
    }
  }
}

// Mean history length 10, maintenance 20, inspections 5: 200 steps of 0.1.
TEST(CDGGenProj, OKWritesTheParametersAndTheCalculationStep) {
  PHDecision f;
  // The model starts with SetBuilt's flags on; after OK, Optimized reports false, so a parameter
  // change discards what was built before.
  SetBuilt(*f.model, true, true);
  const bool confirmed = f.Edit([&](D& d) {
    Set(&d, D::IDC_REPLACEMENT_COST, "50");
    // The field holds C+K. With C 50 the model stores K = 400 − 50 = 350.
    Set(&d, D::IDC_FAILURE_COST, "400");
    Set(&d, D::IDC_COST_UNIT, "EUR");
    uitest::ClickButton(&d, D::IDC_MAINTENANCE);
    Set(&d, D::IDC_MAINTENANCE_INTERVAL, "20");
    // The combos write the document's submodel name and description, not the decision model's.
    dialog_testing::TypeInCombo(&d, D::IDC_SUBMODEL, "Costs");
    dialog_testing::TypeInCombo(&d, D::IDC_COMMENT, "cheaper parts");
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(f.model->GetReplCost(), 50);
  EXPECT_EQ(f.model->GetFailureCost(), 350);
  EXPECT_EQ(f.model->GetCostUnit(), "EUR");
  EXPECT_TRUE(f.model->MaintenanceIntervalEntered());
  EXPECT_EQ(f.model->GetRegularMaintenanceInterval(), 20);
  EXPECT_EQ(f.model->GetMIoverCD(), 200);
  // 20 / 0.1 = 200, the value GetMIoverCD returns above.
  EXPECT_DOUBLE_EQ(f.model->GetCalculationStep(), 0.1);
  EXPECT_FALSE(Optimized(f.model));
  EXPECT_TRUE(f.model->GeneralDataSet());
  EXPECT_TRUE(f.model->Changed());
  EXPECT_TRUE(f.document.IsModified());
  EXPECT_EQ(f.document.GetSubmodelName(), "Costs");
  EXPECT_EQ(f.document.GetSubmodelDescription(), "cheaper parts");
}

// The keys that belong to the dialog reach it from a numeric field as from
// any other: Tab moves on, Enter presses the default button (OK), Escape
// cancels.  Typed through key events into the replacement-cost field.
TEST(CDGGenProj, TabEnterAndEscapeInANumericFieldReachTheDialog) {
  {
    PHDecision f;
    QWidget* after = nullptr;
    QWidget* cost = nullptr;
    const bool confirmed = f.Edit([&](D& d) {
      // The window is activated and the field focused so the key events below act on it as typed
      // input.
      d.activateWindow();
      cost = d.GetDlgItem(D::IDC_REPLACEMENT_COST);
      cost->setFocus();
      // Tab has to move focus away from the field: `after` must be another, non-null widget.
      QTest::keyClick(cost, Qt::Key_Tab);
      after = d.focusWidget();
      cost->setFocus();
      // The field is emptied first, so typing gives "40" and does not add to the 100 already
      // shown.
      ui::SetDlgItemText(&d, D::IDC_REPLACEMENT_COST, "");
      QTest::keyClicks(cost, "40");
      // Return triggers the default button. OK accepts and writes a replacement cost of 40.
      QTest::keyClick(cost, Qt::Key_Return);
      // A guard only: if Return left the dialog open, Cancel ends the modal run and the test then
      // fails on `confirmed`.
      if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_NE(after, nullptr);
    EXPECT_NE(after, cost);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(f.model->GetReplCost(), 40);
  }
  {
    PHDecision f;
    // The count is taken first, so the Escape below can be shown to cause no beep.
    const int beeps = ui::BeepCount();
    bool openAfterEscape = true;
    const bool confirmed = f.Edit([&](D& d) {
      QWidget* failure = d.GetDlgItem(D::IDC_FAILURE_COST);
      failure->setFocus();
      QTest::keyClicks(failure, "7");
      // Escape cancels and drops the typed 7: the model keeps K = 200, not a value read from the
      // field.
      QTest::keyClick(failure, Qt::Key_Escape);
      openAfterEscape = d.isVisible();
      if (openAfterEscape) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_FALSE(openAfterEscape);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(f.model->GetFailureCost(), 200);
    EXPECT_EQ(ui::BeepCount(), beeps);
  }
}

TEST(CDGGenProj, WithoutAnIntervalMaintenanceIsAHundredMeanHistoriesToTheFirstBands) {
  PHDecision f;
  // Moves the first covariate's maintenance state to band 2 and enters an interval of 20, so
  // unchecking maintenance has both to undo.
  HyperIndex edited = f.model->GetHyperIndex();
  edited.SetState(0, 2);
  f.model->SetRegularMaintenance(20, true);
  f.model->SetHyperIndex(edited);
  const bool confirmed = f.Edit([&](D& d) {
    uitest::ClickButton(&d, D::IDC_MAINTENANCE);  // off
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_TRUE(confirmed);
  EXPECT_FALSE(f.model->MaintenanceIntervalEntered());
  // With no interval, 1000 = 100 × the mean history length of 10, and the state returns to the
  // first band (0).
  EXPECT_EQ(f.model->GetRegularMaintenanceInterval(), 1000);
  EXPECT_EQ(f.model->GetStateMaintPnt()->GetState(0), 0);
}

// The states edited reach the model on OK, also while a message keeps the
// dialog open; Cancel puts back what the model had.
TEST(CDGGenProj, CancelPutsBackTheStatesAnEarlierOKWrote) {
  PHDecision f;
  f.model->SetRegularMaintenance(20, true);
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  int written = -1;
  const bool confirmed = f.Edit([&](D& d) {
    // Each pass installs its own state-editor handler. It is destroyed at the end of the pass, so
    // the second button's editor is handled afresh.
    for (const unsigned button : {D::IDC_EDIT_MAINTENANCE_STATE, D::IDC_EDIT_INITIAL_STATE}) {
      const uitest::OnModal editor(CDlgEditState::IDD, [](QDialog& up) {
        Pick(&up, CDlgEditState::IDC_BAND_CHOICE, 2);
        uitest::ClickButton(&up, ui::IDOK);
      });
      uitest::ClickButton(&d, button);
    }
    // 101 over C 100 is a ratio of 1.01, so OK refuses and the dialog stays open.
    Set(&d, D::IDC_FAILURE_COST, "101");  // refused
    uitest::ClickButton(&d, ui::IDOK);
    // The state is read while the refused dialog is still open: the edited band has already
    // reached the model.
    written = f.model->GetStateMaintPnt()->GetState(0);
    // Cancel after the refused OK puts back band 0 for both the maintenance and the initial state.
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(prompter.texts(), Texts{"Your cost ratio is close to 1.\n"});
  EXPECT_EQ(written, 2);
  EXPECT_EQ(f.model->GetStateMaintPnt()->GetState(0), 0);
  EXPECT_EQ(f.model->GetInitialState().GetState(0), 0);
}

TEST(CDGGenProj, OKTakesTheEditedStates) {
  PHDecision f;
  f.model->SetRegularMaintenance(20, true);
  const bool confirmed = f.Edit([&](D& d) {
    // The initial state gets band 1 and the maintenance state band 2, so the checks below can tell
    // the two apart.
    const std::pair<unsigned, int> edits[] = {{D::IDC_EDIT_INITIAL_STATE, 1}, {D::IDC_EDIT_MAINTENANCE_STATE, 2}};
    for (const auto& [button, band] : edits) {
      // The structured binding is copied into an init-capture, because C++17 lambdas cannot
      // capture structured bindings directly.
      const uitest::OnModal editor(CDlgEditState::IDD, [band = band](QDialog& up) {
        Pick(&up, CDlgEditState::IDC_BAND_CHOICE, band);
        uitest::ClickButton(&up, ui::IDOK);
      });
      uitest::ClickButton(&d, button);
    }
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(f.model->GetInitialState().GetState(0), 1);
  EXPECT_EQ(f.model->GetStateMaintPnt()->GetState(0), 2);
}

TEST(CDGGenProj, AnIncompleteDataModelsMaintenanceIsReadOnly) {
  // An incomplete-data model. The maintenance interval is still preset, so the fields under test
  // have values to lock.
  PHDecision f(1.5, kPHMIncomplete);
  f.model->SetRegularMaintenance(20, true);
  std::vector<bool> enabled;
  bool stateEditable = true;
  f.Edit([&](D& d) {
    // The maintenance checkbox and interval are disabled, yet the state button stays enabled so
    // the state can be viewed.
    enabled = {Enabled(&d, D::IDC_MAINTENANCE), Enabled(&d, D::IDC_MAINTENANCE_INTERVAL),
               Enabled(&d, D::IDC_EDIT_MAINTENANCE_STATE)};
    {
      const uitest::OnModal editor(CDlgEditState::IDD, [&](QDialog& up) {
        // Opened from an incomplete-data model, the editor's band choice is disabled, so the state
        // cannot be changed.
        stateEditable = Enabled(&up, CDlgEditState::IDC_BAND_CHOICE);
        uitest::ClickButton(&up, ui::IDCANCEL);
      });
      uitest::ClickButton(&d, D::IDC_EDIT_MAINTENANCE_STATE);
    }
    uitest::ClickButton(&d, ui::IDCANCEL);
  });
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(stateEditable);
}

namespace {

// A plain Weibull decision model bound to its statistical model.
struct Weibull {
  // Scale 100, shape 2, no covariates, mean history 60, availability objective. The costs are C 2
  // and K 6, so the dialog shows a failure cost of 2 + 6 = 8.
  Weibull() {
    document.SetModelName("Pumps");
    document.SetModelType(kSimpleWeibull);
    document.SetStatModel(decision_testing::MakeStatModel(100, 2, {}, 60));
    auto made = std::make_unique<OptModelSW>();
    made->SetStrategy(DMT_BASIC_AVAILABILITY);
    made->SetReplCost(2);
    made->SetFailureCost(6);
    model = made.get();
    document.SetOptModel(std::move(made));
  }
  TALVOModel document;
  OptModelSW* model;
};

}  // namespace

TEST(CDGGenProjSW, AsksTheCostsAndThePolicyOfAPlainWeibullModel) {
  const struct {
    const char* cost;
    const char* failure;
    const char* message;  // null: accepted
  } cases[] = {
      {"0", "6", "Replacement cost must be > 0!\n"},
      {"2", "2", "Failure cost must be greater than replacement cost\n"},
      {"2", "2.05", "Your cost ratio is close to 1.\n"},
      {"3", "9", nullptr},
  };
  for (const auto& c : cases) {
    Weibull f;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    Texts labels;
    bool blockEnabled = true;
    int age = -1;
    const bool confirmed = WithDialog<CDGGenProjSW>(
        CDGGenProjSW::IDD,
        [&](CDGGenProjSW& d) {
          labels = {ui::GetDlgItemText(&d, CDGGenProjSW::IDC_COST_GROUP),
                    ui::GetDlgItemText(&d, CDGGenProjSW::IDC_C_LABEL),
                    ui::GetDlgItemText(&d, CDGGenProjSW::IDC_REPLACEMENT_COST),
                    ui::GetDlgItemText(&d, CDGGenProjSW::IDC_FAILURE_COST)};
          // In this dialog the block policy is disabled and age replacement is preselected.
          blockEnabled = Enabled(&d, CDGGenProjSW::IDC_BLOCK);
          age = ui::IsDlgButtonChecked(&d, CDGGenProjSW::IDC_AGE);
          Set(&d, CDGGenProjSW::IDC_REPLACEMENT_COST, c.cost);
          Set(&d, CDGGenProjSW::IDC_FAILURE_COST, c.failure);
          uitest::ClickButton(&d, ui::IDOK);
          if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return f.model->EditGeneralData(); });
    // The availability objective shows the downtime titles, yet the fields still hold the model's
    // costs, C 2 and C+K 8.
    EXPECT_EQ(labels, (Texts{"Downtime", "P&reventive (Tp)", "2", "8"}));
    EXPECT_FALSE(blockEnabled);
    EXPECT_EQ(age, 1);
    EXPECT_EQ(prompter.texts(), c.message ? Texts{c.message} : Texts{}) << c.cost << " " << c.failure;
    EXPECT_EQ(confirmed, c.message == nullptr);
    if (confirmed) {
      EXPECT_EQ(f.model->GetReplCost(), 3);
      EXPECT_EQ(f.model->GetFailureCost(), 6);
      EXPECT_EQ(f.model->AgeBasedPolicy(), AGE_REPLACEMENT);
      EXPECT_TRUE(f.model->GeneralDataSet());
    }
  }
}

// --- Current covariate values ---

namespace {

// Asks through the hook the library installed.
bool Ask(OptModel& model, OptModel::CurrentValues& values, std::function<void(CDlgCurCovar&)> act) {
  // GetCurrentValuesAsker returns the function the library installed. It fills `values` and
  // returns true only when the dialog is accepted.
  return WithDialog<CDlgCurCovar>(CDlgCurCovar::IDD, std::move(act),
                                  [&] { return OptModel::GetCurrentValuesAsker()(model, values); });
}

}  // namespace

TEST(CDlgCurCovar, ShowsARowPerCovariateAndTheWorkingAgeRange) {
  // The working-age range depends on the mean history length, while the covariate rows are the
  // same in both passes.
  for (const auto& [meanHistory, range] : {std::pair{246.9, std::string("( 0, 1300 ) (days)")},
                                           std::pair{17.44, std::string("( 0, 88 ) (days)")}}) {
    PHDecision f;
    // The mean history length is changed on the statistical model after the fixture is built; the
    // dialog reads it when opened.
    f.document.GetStatModel()->meanHistoryLength = meanHistory;
    OptModel::CurrentValues values;
    Texts rows;
    std::string ageRange, caption;
    std::vector<bool> shown;
    Ask(*f.model, values, [&](CDlgCurCovar& d) {
      caption = d.windowTitle().toStdString();
      ageRange = ui::GetDlgItemText(&d, CDlgCurCovar::IDC_AGE_RANGE);
      for (int i = 0; i < 2; ++i)
        for (const unsigned id : {CDlgCurCovar::NameId(i), CDlgCurCovar::ValueId(i), CDlgCurCovar::RangeId(i)})
          rows.push_back(ui::GetDlgItemText(&d, id));
      // Rows exist only for the two covariates. The inspection interval is hidden because this
      // model has covariates.
      shown = {Visible(&d, CDlgCurCovar::NameId(1)), Visible(&d, CDlgCurCovar::NameId(2)),
               Visible(&d, CDlgCurCovar::IDC_INSPECTION_INTERVAL)};
      uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(caption, "Current Covariate Values");
    EXPECT_EQ(ageRange, range);
    // Fe's range ends one band above its last limit (2 + 1); Cu's, 2 + 2.
    EXPECT_EQ(rows, (Texts{"Fe", "0", "( 0, 3 )", "Cu", "0", "( 0, 4 )"}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
  }
}

TEST(CDlgCurCovar, RefusesAWorkingAgeOrValueOutOfRange) {
  const struct {
    const char* age;
    const char* fe;
    const char* cu;
    // A refusal shows either a message or a beep, never both. `beeps` tells which of the two is
    // expected when `message` is null.
    const char* message;  // null: a beep, or accepted when `beeps` is false
    bool beeps;
  } cases[] = {
      {"0", "0", "4", nullptr, false},     // both ends included
      {"88", "3", "0", nullptr, false},    // the largest working age
      {"88.5", "1", "1", nullptr, true},
      {"", "1", "1", nullptr, true},
      {"10", "", "1", "Covariate not defined", false},
      {"10", "1", "4.01", "Invalid value", false},
      {"10", "-0.5", "1", "Invalid value", false},
  };
  for (const auto& c : cases) {
    PHDecision f;
    f.document.GetStatModel()->meanHistoryLength = 17.44;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    OptModel::CurrentValues values;
    const int beeps = ui::BeepCount();
    bool stayed = false;
    const bool given = Ask(*f.model, values, [&](CDlgCurCovar& d) {
      Set(&d, CDlgCurCovar::IDC_UNIT_IDENT, "P-7");
      Set(&d, CDlgCurCovar::IDC_WORKING_AGE, c.age);
      Set(&d, CDlgCurCovar::ValueId(0), c.fe);
      Set(&d, CDlgCurCovar::ValueId(1), c.cu);
      // Time-to-replace starts checked; this click clears it, so an accepted run returns
      // calculateTime false.
      uitest::ClickButton(&d, CDlgCurCovar::IDC_TIME_TO_REPLACE);  // off
      uitest::ClickButton(&d, ui::IDOK);
      stayed = d.isVisible();
      if (stayed) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    // Either kind of refusal keeps the dialog open and makes the asker return false.
    const bool refused = c.message || c.beeps;
    EXPECT_EQ(stayed, refused) << c.age << " " << c.fe << " " << c.cu;
    EXPECT_EQ(given, !refused);
    EXPECT_EQ(prompter.texts(), c.message ? Texts{c.message} : Texts{});
    EXPECT_EQ(ui::BeepCount() - beeps, c.beeps ? 1 : 0);
    if (!refused) {
      EXPECT_EQ(values.ident, "P-7");
      // atof turns each accepted text into the number the asker must have stored. Refused cases,
      // such as the empty age, never reach this check.
      EXPECT_EQ(values.age, std::atof(c.age));
      EXPECT_EQ(values.values, (std::vector<double>{std::atof(c.fe), std::atof(c.cu)}));
      EXPECT_FALSE(values.calculateTime);
      EXPECT_TRUE(values.reportRisk);
    }
  }
}

// Covariates with negative readings, and more of them than the template's
// rows.
TEST(CDlgCurCovar, TakesSignedValuesOfAnyNumberOfCovariates) {
  std::vector<decision_testing::CovariateSpec> specs;
  // Each covariate has limits -20, -5, 10. Its range ends one last-band width above 10: 10 + (10 −
  // (−5)) = 25.
  for (int k = 0; k < 17; ++k) specs.push_back({"t" + std::to_string(k + 1), {-20, -5, 10}, 0});
  TALVOModel document;
  document.SetStatModel(decision_testing::MakeStatModel(100, 1.5, specs, 10));
  document.SetCovariatesFlag(true);
  // (A plain Weibull decision model: the states of 17 covariates are not
  // needed to ask for their values.)
  OptModelSW model;
  model.SetStatModel(document.GetStatModel());
  OptModel::CurrentValues values;
  Texts last;
  const bool given = Ask(model, values, [&](CDlgCurCovar& d) {
    last = {ui::GetDlgItemText(&d, CDlgCurCovar::NameId(16)), ui::GetDlgItemText(&d, CDlgCurCovar::RangeId(16))};
    EXPECT_TRUE(Visible(&d, CDlgCurCovar::ValueId(16)));
    // Enters 0, −1, … −16. All lie within (−20, 25), so every one is accepted.
    for (int i = 0; i < 17; ++i) Set(&d, CDlgCurCovar::ValueId(i), sys::strprintf("%d", -i));
    uitest::ClickButton(&d, ui::IDOK);
  });
  ASSERT_TRUE(given);
  EXPECT_EQ(last, (Texts{"t17", "( -20, 25 )"}));
  ASSERT_EQ(values.values.size(), 17u);
  EXPECT_EQ(values.values[16], -16);
}

// A plain Weibull model asks the inspection interval, at least the mean
// time to failure / 200, while the failure risk is to be reported.
TEST(CDlgCurCovar, AModelWithoutCovariatesAsksTheInspectionInterval) {
  const double eta = 100, beta = 2;
  // The mean time to failure is η·Γ(1 + 1/β), with Gamma from exp(LogGamma). For η 100 and β 2
  // that is about 88.6, so the minimum is about 0.443.
  const double minimum = eta * std::exp(LogGamma(static_cast<float>(1 + 1 / beta))) / 200;
  const struct {
    bool riskOff;
    std::string interval;
    bool refused;
  } cases[] = {
      {false, sys::strprintf("%.17g", minimum), false},
      {false, sys::strprintf("%.17g", minimum * 0.999), true},
      {true, "0", false},
  };
  for (const auto& c : cases) {
    Weibull f;
    OptModel::CurrentValues values;
    std::string caption, label;
    bool timeEnabled = true, intervalEnabled = false;
    const int beeps = ui::BeepCount();
    const bool given = Ask(*f.model, values, [&](CDlgCurCovar& d) {
      caption = d.windowTitle().toStdString();
      label = ui::GetDlgItemText(&d, CDlgCurCovar::IDC_COVARIATE_LABEL);
      // Without covariates the time-to-replace option is disabled and the caption asks for the
      // working age only.
      timeEnabled = Enabled(&d, CDlgCurCovar::IDC_TIME_TO_REPLACE);
      EXPECT_TRUE(Visible(&d, CDlgCurCovar::IDC_INSPECTION_INTERVAL));
      EXPECT_EQ(ui::GetDlgItemText(&d, CDlgCurCovar::IDC_INSPECTION_INTERVAL), "");
      // Clearing the failure-risk check disables the inspection interval, so its value is no
      // longer checked.
      if (c.riskOff) uitest::ClickButton(&d, CDlgCurCovar::IDC_FAILURE_RISK);
      intervalEnabled = Enabled(&d, CDlgCurCovar::IDC_INSPECTION_INTERVAL);
      Set(&d, CDlgCurCovar::IDC_WORKING_AGE, "30");
      Set(&d, CDlgCurCovar::IDC_INSPECTION_INTERVAL, c.interval);
      uitest::ClickButton(&d, ui::IDOK);
      if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
    });
    EXPECT_EQ(caption, "Current Working Age");
    EXPECT_EQ(label, sys::strprintf("Inspection Interval (>=%0.2f)", minimum));
    EXPECT_FALSE(timeEnabled);
    EXPECT_EQ(intervalEnabled, !c.riskOff);
    EXPECT_EQ(given, !c.refused);
    EXPECT_EQ(ui::BeepCount() - beeps, c.refused ? 1 : 0);
    if (given) {
      EXPECT_EQ(values.age, 30);
      EXPECT_EQ(values.reportRisk, !c.riskOff);
    }
  }
}

// --- Comparison ---

namespace {

// Stores submodel `name` of "Pumps": estimated over the covariate columns
// given, of model type `type`.
void Store(TLDataBase0& db, const std::string& name, std::vector<int> columns, unsigned char type = kPHMComplete,
           bool estimated = true) {
  // Saves an in-memory model to the "Models" table of `db`. Its covariates are named "z" plus
  // their column, so the nesting test below compares column sets.
  TALVOModelFromDao model;
  model.SetModelName("Pumps");
  model.SetSubmodelName(name.c_str(), "");
  model.SetModelTypePHM(type);
  std::vector<decision_testing::CovariateSpec> specs;
  for (const int column : columns) specs.push_back({"z" + std::to_string(column), {0, 1}, 0.1});
  model.SetStatModel(decision_testing::MakeStatModel(100, 2, specs, 60));
  StatModel& stat = *model.GetStatModel();
  for (std::size_t i = 0; i < columns.size(); ++i) stat.covariates[i].column = columns[i];
  // Only submodels with variables defined are offered as bases; `estimated` decides whether one
  // can be compared.
  stat.tableSelected = stat.variablesDefined = 1;
  stat.parametersEstimated = estimated ? 1 : 0;
  model.SetTALVODBase(&db);
  // ASSERT in a void helper returns from Store alone; the test carries on, but the failure is
  // recorded.
  ASSERT_TRUE(db.SaveTALVOModel(model, "Models", 0));
}

}  // namespace

TEST(CDlgComparison, OffersTheNestedSubmodelsOfTheBasesType) {
  data_testing::Prompts prompts;
  data_testing::TestDataBase db(data_testing::NewTemplateCopy());
  Store(db, "Full", {4, 5, 6});
  Store(db, "Fe", {4});
  Store(db, "FeCu", {4, 5});
  Store(db, "Other", {4, 7});                   // not nested in Full
  Store(db, "Weibull", {}, kSimpleWeibull);     // another type
  Store(db, "Unfitted", {4}, kPHMComplete, false);
  // The table count is kept as text so it can be compared after the dialog has read the submodels.
  const std::string tablesBefore = sys::strprintf("%d", static_cast<int>(db.GetDaoDatabase()->GetTableDefs().size()));
  CDlgComparison dialog(&db, "Pumps");
  Texts compare, unselected, selectedAll, afterBack;
  std::vector<Texts> otherBase;
  std::string label;
  const int result = WithDialog<CDlgComparison>(
      CDlgComparison::IDD,
      [&](CDlgComparison& d) {
        compare = Items(&d, CDlgComparison::IDC_COMPARE);
        // The combo lists names in order, so index 2 is Full.
        Pick(&d, CDlgComparison::IDC_COMPARE, 2);  // Full
        label = ui::GetDlgItemText(&d, CDlgComparison::IDC_TO_LABEL);
        // Offered against Full: Fe and FeCu, whose columns lie within {4, 5, 6}. Other has column
        // 7, Weibull is another type and Unfitted is not estimated.
        unselected = Items(&d, CDlgComparison::IDC_UNSELECTED);
        uitest::ClickButton(&d, CDlgComparison::IDC_SELECT_ALL);
        selectedAll = Items(&d, CDlgComparison::IDC_SELECTED);
        // Selecting row 0 with the flag set moves Fe back to the unselected list.
        dialog_testing::SelectRow(&d, CDlgComparison::IDC_SELECTED, 0, true);  // Fe goes back
        afterBack = Items(&d, CDlgComparison::IDC_SELECTED);
        // Another base discards the choice.
        Pick(&d, CDlgComparison::IDC_COMPARE, 1);  // FeCu
        otherBase = {Items(&d, CDlgComparison::IDC_UNSELECTED), Items(&d, CDlgComparison::IDC_SELECTED)};
        Pick(&d, CDlgComparison::IDC_COMPARE, 2);
        // Back on Full, row 1 of the unselected list is FeCu, which is moved across alone.
        dialog_testing::SelectRow(&d, CDlgComparison::IDC_UNSELECTED, 1);
        uitest::ClickButton(&d, CDlgComparison::IDC_TO_SELECTED);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(result, ui::IDOK);
  // Bases are the submodels with their variables defined, in order; only
  // estimated ones are compared.
  EXPECT_EQ(compare, (Texts{"Fe", "FeCu", "Full", "Other", "Unfitted", "Weibull"}));
  EXPECT_EQ(label, "To (complete data models only) :");
  EXPECT_EQ(unselected, (Texts{"Fe", "FeCu"}));
  EXPECT_EQ(selectedAll, (Texts{"Fe", "FeCu"}));
  EXPECT_EQ(afterBack, Texts{"FeCu"});
  EXPECT_EQ(otherBase, (std::vector<Texts>{{"Fe"}, {}}));
  // The result lists the base first, then the submodels chosen.
  EXPECT_EQ(dialog.Result(), (Texts{"Full", "FeCu"}));
  // Reading the submodels changed nothing of the database.
  EXPECT_EQ(sys::strprintf("%d", static_cast<int>(db.GetDaoDatabase()->GetTableDefs().size())), tablesBefore);
  // Reading and comparing raised no prompt.
  EXPECT_TRUE(prompts.texts().empty());
}

TEST(CDlgComparison, ASingleSubmodelIsComparedWithNothing) {
  data_testing::TestDataBase db(data_testing::NewTemplateCopy());
  Store(db, "Only", {4});
  CDlgComparison dialog(&db, "Pumps");
  Texts compare, lists;
  WithDialog<CDlgComparison>(
      CDlgComparison::IDD,
      [&](CDlgComparison& d) {
        compare = Items(&d, CDlgComparison::IDC_COMPARE);
        lists = Items(&d, CDlgComparison::IDC_UNSELECTED);
        // Both lists are gathered into one, so a single check shows that neither offers anything.
        for (const std::string& s : Items(&d, CDlgComparison::IDC_SELECTED)) lists.push_back(s);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(compare, Texts{"Only"});
  EXPECT_TRUE(lists.empty());
  // With no candidates the result holds only the base.
  EXPECT_EQ(dialog.Result(), Texts{"Only"});
}
