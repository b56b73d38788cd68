/*
 * Drives the model's schemes the way a user would. Each step paints a scheme so that its buttons
 * are enabled, clicks one of them, and takes the view that the click added last to the model's
 * views. Any dialog a click opens is answered by an OnModal handler set up before that click.
 * FitOneCovariate needs the overview scheme and ends with a Weibull PHM estimation scheme, which
 * BuildDecisionModel then looks up, so the two are called in that order.
 */
#include "app/tests/ModellingSchemes.h"

#include <QListWidget>
#include <cstdio>

#include <gtest/gtest.h>

#include "corelib/data/ModelType.h"
#include "corelib/views/CDGGenProj.h"
#include "corelib/views/CDGModVar.h"
#include "corelib/views/CDlgGenProjData.h"
#include "corelib/views/CDlgGroups.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/CViewTPScheme.h"
#include "corelib/views/CViewWPHMScheme.h"
#include "corelib/views/CovariateLists.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/testing/OnModal.h"

namespace modelling {

// The drawing goes into a RecordingDC that is dropped on return; only the side effects of OnDraw
// matter.
void Paint(CSchemeGeneral* scheme) {
  draw::RecordingDC dc;
  scheme->OnDraw(&dc);
}

void FitOneCovariate(TALVOModel& model, const char* modelName, const std::string& covariate,
                     const std::string& submodel) {
  auto* overview = FindView<CViewGeneralScheme>(model);
  // A failed ASSERT in a void helper returns from this helper only, not from the calling test.
  ASSERT_NE(overview, nullptr);
  auto* preparation = OpenThrough<CVWDataPrepScheme>(model, overview, CSchemeGeneral::IDC_DATA_PREPARATION);
  ASSERT_NE(preparation, nullptr);
  // With a null modelName the general-data dialog is never opened, and the project keeps whatever
  // general data it already had.
  if (modelName != nullptr) {
    const uitest::OnModal general(CDlgGenProjData::IDD, [&](QDialog& d) {
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_PROJECT_TITLE, "Plant");
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_MODEL_NAME, modelName);
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_TIME_UNIT, "days");
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::ClickButton(preparation, CVWDataPrepScheme::IDC_GENERAL_DATA);
  }
  // Painted again after the general data is entered, so the complete-data button is enabled before
  // it is clicked.
  Paint(preparation);
  uitest::ClickButton(preparation, CVWDataPrepScheme::IDC_COMPLETE);
  ASSERT_EQ(model.GetModelType(), kPHMComplete);
  auto* modellingScheme = OpenThrough<CSchemeGeneral>(model, overview, CSchemeGeneral::IDC_MODELING);
  ASSERT_NE(modellingScheme, nullptr);
  auto* estimation = OpenThrough<CViewWPHMScheme>(model, modellingScheme, CSchemeGeneral::IDC_WEIBULL_PHM);
  ASSERT_NE(estimation, nullptr);
  const uitest::OnModal variables(CDGModVar::IDD, [&](QDialog& d) {
    auto* unselected = ui::GetDlgItemAs<QListWidget>(&d, CovariateLists::IDC_UNSELECTED);
    const auto found = unselected->findItems(QString::fromStdString(covariate), Qt::MatchExactly);
    // Exactly one exact match is required, so a missing or duplicated covariate name fails here.
    ASSERT_EQ(found.size(), 1) << covariate;
    unselected->setCurrentItem(found.front());
    uitest::ClickButton(&d, CovariateLists::IDC_TO_SELECTED);
    ui::SetDlgItemText(&d, CDGModVar::IDC_SUBMODEL, submodel);
    uitest::ClickButton(&d, ui::IDOK);
  });
  uitest::ClickButton(estimation, CViewWPHMScheme::IDC_SELECT_COVARIATES);
}

void BuildDecisionModel(TALVOModel& model, double replacementCost, double failureCost, double inspectionInterval) {
  auto* estimation = FindView<CViewWPHMScheme>(model);
  ASSERT_NE(estimation, nullptr);
  auto* transitions = OpenThrough<CViewTPScheme>(model, estimation, CSchemeGeneral::IDC_TRANSITION_MODEL);
  ASSERT_NE(transitions, nullptr);
  {
    const uitest::OnModal accept(CDlgGroups::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    uitest::ClickButton(transitions, CViewTPScheme::IDC_TRANSITION_RATES);
  }
  auto* decision = OpenThrough<CViewDecMdlScheme>(model, transitions, CSchemeGeneral::IDC_DECISION_MODEL);
  ASSERT_NE(decision, nullptr);
  // %g gives the shortest form, e.g. 1500.0 as "1500" and 0.25 as "0.25".
  const auto number = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return std::string(text);
  };
  const uitest::OnModal parameters(CDGGenProj::IDD, [&](QDialog& d) {
    ui::SetDlgItemText(&d, CDGGenProj::IDC_REPLACEMENT_COST, number(replacementCost));
    ui::SetDlgItemText(&d, CDGGenProj::IDC_FAILURE_COST, number(failureCost));
    ui::SetDlgItemText(&d, CDGGenProj::IDC_INSPECTION_INTERVAL, number(inspectionInterval));
    uitest::ClickButton(&d, ui::IDOK);
  });
  uitest::ClickButton(decision, CViewDecMdlScheme::IDC_PARAMETERS);
}

}  // namespace modelling
