// The main road of the modelling program, offscreen: a database of events
// and inspections of a few units, the model input tables, the fit of the
// proportional-hazards model, the transition model of the covariate bands,
// the optimal replacement policy and a unit's decision, with its report
// saved as PDF, each step through its scheme.  The numbers shown are checked against this test's own
// computations: the fit against a direct maximisation of the likelihood,
// the policy against its own cost rate and the condition its optimum must
// meet, the units' decisions against the fitted hazard.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "ModellingSchemes.h"
#include "ShellTestSupport.h"
#include "app/shell/CDlgCompositeZ.h"
#include "app/shell/CDlgLags.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DerivedCovariates.h"
#include "app/shell/ShellIds.h"
#include "common/DBField.h"
#include "corelib/data/ModelType.h"
#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModel.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDGGenProj.h"
#include "corelib/views/CDGModVar.h"
#include "corelib/views/CDlgGenProjData.h"
#include "corelib/views/CDlgGroups.h"
#include "corelib/views/CDlgIdentForLastHistory.h"
#include "corelib/views/CVWDataPrepScheme.h"
#include "corelib/views/CViewDecMdlScheme.h"
#include "corelib/views/CViewGeneralScheme.h"
#include "corelib/views/CViewTPScheme.h"
#include "corelib/views/CViewWPHMScheme.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/CovariateLists.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "corelib/views/tests/PdfFiles.h"
#include "platform/db/Recordset.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Report.h"

namespace {

using mainroad::Fixture;
using mainroad::History;
using modelling::FindView;
using modelling::FitOneCovariate;
using modelling::OpenThrough;
using modelling::Paint;
using shelltest::ShellApp;

// The maximum of a unimodal function on [lo, hi] by golden section; its
// argument.
double GoldenMax(const std::function<double(double)>& f, double lo, double hi, double tolerance) {
  const double r = (std::sqrt(5.0) - 1) / 2;
  double a = lo, b = hi, c = b - r * (b - a), d = a + r * (b - a);
  double fc = f(c), fd = f(d);
  while (b - a > tolerance) {
    if (fc > fd) {
      b = d, d = c, fd = fc;
      c = b - r * (b - a), fc = f(c);
    } else {
      a = c, c = d, fc = fd;
      d = a + r * (b - a), fd = f(d);
    }
  }
  return (a + b) / 2;
}

// The maximum-likelihood estimate of the model of the histories, where
// between two readings the covariate term is the mean of its two ends.
struct DirectFit {
  double beta = 0, eta = 0, gamma = 0, logLikelihood = 0;
};

// ln L with eta at its best for beta and gamma: eta^beta = S / n, where S
// sums exp(gamma zbar) (t^beta - s^beta) over the intervals and n counts
// the failures.
double ProfileLogLikelihood(const std::vector<History>& histories, double beta, double gamma, double* eta) {
  double s = 0, failures = 0, atFailures = 0;
  for (const History& h : histories) {
    for (std::size_t i = 1; i < h.readings.size(); ++i) {
      const mainroad::Reading &a = h.readings[i - 1], &b = h.readings[i];
      s += std::exp(gamma * (a.fe + b.fe) / 2) * (std::pow(b.age, beta) - std::pow(a.age, beta));
    }
    if (h.failed) {
      failures += 1;
      atFailures += std::log(beta) + (beta - 1) * std::log(h.Length()) + gamma * h.LastFe();
    }
  }
  const double etaBeta = s / failures;
  if (eta) *eta = std::pow(etaBeta, 1 / beta);
  return atFailures - failures * std::log(etaBeta) - failures;
}

DirectFit MaximiseLikelihood(const std::vector<History>& histories) {
  DirectFit fit;
  const auto bestGamma = [&](double beta) {
    return GoldenMax([&](double g) { return ProfileLogLikelihood(histories, beta, g, nullptr); }, -5, 5, 1e-9);
  };
  fit.beta =
      GoldenMax([&](double b) { return ProfileLogLikelihood(histories, b, bestGamma(b), nullptr); }, 0.2, 10, 1e-9);
  fit.gamma = bestGamma(fit.beta);
  fit.logLikelihood = ProfileLogLikelihood(histories, fit.beta, fit.gamma, &fit.eta);
  return fit;
}

TEST(MainRoad, FromEventsAndInspectionsToAUnitsDecisionReport) {
  const Fixture fixture = mainroad::MakeFixture(5, 12);
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, fixture.Sql());
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);

  // The model input tables of complete data, from the menu.
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  ASSERT_TRUE(g_pCurrentDoc->GetDataBase().ExistsTable("C_Inspections"));
  ASSERT_TRUE(app.prompter.shown().empty()) << app.prompter.last();

  // The data-preparation scheme, opened from the overview that the
  // database opened with: the project's general data, then the model of
  // complete data with covariates, which reads those tables.
  CViewGeneralScheme* overview = nullptr;
  for (ui::View* view : model->GetViews())
    if (auto* scheme = dynamic_cast<CViewGeneralScheme*>(view)) overview = scheme;
  ASSERT_NE(overview, nullptr);
  auto* preparation = OpenThrough<CVWDataPrepScheme>(*model, overview, CSchemeGeneral::IDC_DATA_PREPARATION);
  ASSERT_NE(preparation, nullptr);
  {
    const uitest::OnModal general(CDlgGenProjData::IDD, [](QDialog& d) {
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_PROJECT_TITLE, "Plant");
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_MODEL_NAME, "Pumps");
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_TIME_UNIT, "days");
      ui::SetDlgItemText(&d, CDlgGenProjData::IDC_DESCRIPTION, "Feed pumps");
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::ClickButton(preparation, CVWDataPrepScheme::IDC_GENERAL_DATA);
  }
  EXPECT_EQ(model->GetModelName(), "Pumps");
  Paint(preparation);
  uitest::ClickButton(preparation, CVWDataPrepScheme::IDC_COMPLETE);
  ASSERT_EQ(model->GetModelType(), kPHMComplete) << app.prompter.last();

  // The fit through the estimation scheme, opened from the modelling
  // scheme: the covariate chosen in the model's variables dialog, the
  // estimation with its checks and the details report it opens.
  StatModel* stat = model->GetStatModel();
  ASSERT_NE(stat, nullptr);
  ASSERT_NE(stat->workingTable, nullptr);
  auto* modelling = OpenThrough<CSchemeGeneral>(*model, overview, CSchemeGeneral::IDC_MODELING);
  ASSERT_NE(modelling, nullptr);
  auto* estimation = OpenThrough<CViewWPHMScheme>(*model, modelling, CSchemeGeneral::IDC_WEIBULL_PHM);
  ASSERT_NE(estimation, nullptr);
  const std::size_t viewsBeforeFit = model->GetViews().size();
  {
    const uitest::OnModal variables(CDGModVar::IDD, [](QDialog& d) {
      auto* unselected = ui::GetDlgItemAs<QListWidget>(&d, CovariateLists::IDC_UNSELECTED);
      const auto fe = unselected->findItems("Fe", Qt::MatchExactly);
      ASSERT_EQ(fe.size(), 1);
      unselected->setCurrentItem(fe.front());
      uitest::ClickButton(&d, CovariateLists::IDC_TO_SELECTED);
      ui::SetDlgItemText(&d, CDGModVar::IDC_SUBMODEL, "Fe");
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::ClickButton(estimation, CViewWPHMScheme::IDC_SELECT_COVARIATES);
  }
  ASSERT_EQ(stat->NCov(), 1);
  EXPECT_EQ(stat->Covariates()[0].Name(), "Fe");
  ASSERT_TRUE(stat->ParametersEstimated()) << app.prompter.last();
  ASSERT_EQ(model->GetViews().size(), viewsBeforeFit + 1);
  EXPECT_NE(dynamic_cast<CVis2View*>(model->GetViews().back()), nullptr);
  // Report windows are named after their reports and the model.
  EXPECT_EQ(model->GetViews().back()->GetParentFrame()->GetWindowText(),
            "Parameter Estimation - " + model->GetModSubmodName());
  const DirectFit direct = MaximiseLikelihood(fixture.histories);
  // The fit is the likelihood's maximum, near the model the histories
  // were drawn from (a small sample: within a few standard errors).
  EXPECT_NEAR(stat->Beta(), direct.beta, 1e-4 * direct.beta);
  EXPECT_NEAR(stat->Eta(), direct.eta, 1e-4 * direct.eta);
  EXPECT_NEAR(stat->Covariates()[0].gamma, direct.gamma, 1e-4);
  EXPECT_NEAR(direct.beta, fixture.truth.beta, 0.8);
  EXPECT_NEAR(direct.eta, fixture.truth.eta, 25);
  EXPECT_NEAR(direct.gamma, fixture.truth.gamma, 0.6);

  // The transition model of the covariate bands, through its scheme: the
  // bands proposed are accepted as they are.
  auto* transitions = OpenThrough<CViewTPScheme>(*model, estimation, CSchemeGeneral::IDC_TRANSITION_MODEL);
  ASSERT_NE(transitions, nullptr);
  {
    const uitest::OnModal accept(CDlgGroups::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDOK); });
    uitest::ClickButton(transitions, CViewTPScheme::IDC_TRANSITION_RATES);
  }
  ASSERT_TRUE(stat->FqMatrixEstimated()) << app.prompter.last();

  // The decision model through its scheme: its parameters in their
  // dialog, then the optimum and the cost-function graph.
  auto* decisionScheme = OpenThrough<CViewDecMdlScheme>(*model, transitions, CSchemeGeneral::IDC_DECISION_MODEL);
  ASSERT_NE(decisionScheme, nullptr);
  const std::size_t viewsBeforeDecision = model->GetViews().size();
  {
    // The objective left at its default, the cost.
    const uitest::OnModal parameters(CDGGenProj::IDD, [](QDialog& d) {
      ui::SetDlgItemText(&d, CDGGenProj::IDC_REPLACEMENT_COST, "1000");
      ui::SetDlgItemText(&d, CDGGenProj::IDC_FAILURE_COST, "6000");
      ui::SetDlgItemText(&d, CDGGenProj::IDC_INSPECTION_INTERVAL, "20");
      uitest::ClickButton(&d, ui::IDOK);
    });
    uitest::ClickButton(decisionScheme, CViewDecMdlScheme::IDC_PARAMETERS);
  }
  OptModel* decision = model->GetOptModel();
  ASSERT_NE(decision, nullptr);
  // The cost-function graph opened, and the cost analysis has its row.
  ASSERT_EQ(model->GetViews().size(), viewsBeforeDecision + 1);
  EXPECT_NE(dynamic_cast<CVis2View*>(model->GetViews().back()), nullptr);
  EXPECT_EQ(model->GetViews().back()->GetParentFrame()->GetWindowText(), "Cost Function - " + model->GetModSubmodName());
  {
    auto rows = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(
        "SELECT COUNT(*) AS N FROM CostAnalysis WHERE Model = 'Pumps'");
    EXPECT_EQ(static_cast<double>(DBField(rows.get(), "N")), 1);
  }
  double optimum = 0, rate = 0;
  ASSERT_TRUE(decision->GetOptimum(optimum, rate));
  EXPECT_EQ(decision->GetStrategy(), DMT_BASIC_COST);
  // The optimal risk level R (hazard times K, the extra cost of a failure)
  // is where the long-run cost per unit time, (Cp + K Q(R)) / W(R), is
  // least, and there it equals that least cost.
  const double k = 6000 - 1000;
  const auto costRate = [&](double r) { return (1000 + k * decision->Q(r, k)) / decision->W(r, k); };
  EXPECT_NEAR(costRate(optimum), rate, 1e-3 * rate);
  EXPECT_NEAR(optimum, rate, 0.02 * rate);
  for (double r = optimum / 4; r < optimum * 4; r *= 1.1) EXPECT_GE(costRate(r), rate * (1 - 1e-3)) << r;
  // Replacing only at failures costs more.
  EXPECT_GT(costRate(1e9), rate);

  // Each unit's decision, made through the model document as the decision
  // commands make it, from its running history: the age and reading of
  // its last inspection give the hazard, and the unit is to be replaced
  // once that reaches R/K; with the reading held, that is at
  //   t = eta (d eta / (beta exp(gamma z)))^(1 / (beta - 1)),  d = R / K.
  const double beta = stat->Beta(), eta = stat->Eta(), gamma = stat->Covariates()[0].gamma;
  const double threshold = optimum / k;
  int immediately = 0;
  std::unique_ptr<DecisionPHM> shown;
  bool shownImmediately = false;
  for (const History& h : fixture.histories) {
    if (!h.running) continue;
    auto unit = std::make_unique<DecisionPHM>();
    ModelDecisionDocument document(*model);
    ASSERT_TRUE(unit->Create(h.unit, document, false, -1, false, nullptr, nullptr))
        << h.unit << ": " << app.prompter.last();
    const double z = gamma * h.LastFe();
    EXPECT_NEAR(unit->GetHistoryAge(), h.Length(), 1e-9) << h.unit;
    EXPECT_NEAR(unit->GetCompositCov(), z, 1e-9) << h.unit;
    const double hazard = beta / eta * std::pow(h.Length() / eta, beta - 1) * std::exp(z);
    const double replaceAt = eta * std::pow(threshold * eta / (beta * std::exp(z)), 1 / (beta - 1));
    EXPECT_NEAR(unit->GetTimeRest(), replaceAt - h.Length(), 1e-6 * replaceAt) << h.unit;
    // Past the threshold: replace now; reaching it before the next
    // inspection (every 20 days): replace then; else not yet.
    const int expectedCode = hazard >= threshold ? 1 : replaceAt - h.Length() < 20 ? 2 : 3;
    EXPECT_EQ(unit->GetDecisionType(), expectedCode) << h.unit << " hazard " << hazard;
    if (hazard >= threshold) ++immediately;
    if (!shown) {
      shown = std::move(unit);
      shownImmediately = hazard >= threshold;
    }
  }
  // The drawn units lie on both sides of the threshold.
  EXPECT_GT(immediately, 0);
  EXPECT_LT(immediately, 5);

  // The decision page of the unit, made as the one-unit decision report
  // makes it and drawn: its recommendation is the one the hazard gives.
  ASSERT_NE(shown, nullptr);
  auto* dao = dynamic_cast<TALVOModelFromDao*>(model);
  ASSERT_NE(dao, nullptr);
  std::string text;
  {
    std::unique_ptr<Vis2Report> graph, drawn;
    ASSERT_TRUE(dao->GetOptimumPolicyWithHistory(shown->GetIdent(), graph, drawn, -1, false, true, false, nullptr))
        << app.prompter.last();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(drawn, nullptr);
    Vis2Main root;
    Vis2Report* pageToDraw = drawn.release();
    root.Add(pageToDraw);
    pageToDraw->MakePages(0);
    draw::RecordingDC dc;
    root.PrepareMappingFor(&dc, nullptr, 0, 0);
    root.Draw(&dc);
    for (const auto& call : dc.GetRecording().Calls())
      if (call.op == draw::Recording::Op::TextOut) text += call.text;
  }
  ASSERT_NE(text.find("Recommendation:"), std::string::npos) << text;
  const bool immediateShown = text.find("Intervene immediately.") != std::string::npos;
  const bool laterShown =
      text.find("Don't intervene.") != std::string::npos || text.find("Replace after ") != std::string::npos;
  EXPECT_EQ(immediateShown, shownImmediately) << text;
  EXPECT_NE(laterShown, shownImmediately) << text;

  // The decision report of the unit through the scheme's Decisions: the
  // unit chosen in the last-histories dialog, its report saved as PDF.
  Paint(decisionScheme);
  uitest::ClickButton(decisionScheme, CSchemeGeneral::IDC_DECISIONS);
  ASSERT_FALSE(model->GetLastHistoriesDialogs().empty());
  ui::Dialog* histories = model->GetLastHistoriesDialogs().back();
  auto* units = ui::GetDlgItemAs<QListWidget>(histories, CDlgIdentForLastHistory::IDC_UNITS);
  const auto chosen = units->findItems(QString::fromStdString(shown->GetIdent()), Qt::MatchExactly);
  ASSERT_EQ(chosen.size(), 1);
  chosen.front()->setSelected(true);
  uitest::ClickButton(histories, CDlgIdentForLastHistory::IDC_REPORT);
  auto* unitReport = dynamic_cast<CVis2ViewMultiReport*>(model->GetViews().back());
  ASSERT_NE(unitReport, nullptr) << app.prompter.last();
  ASSERT_GE(unitReport->GetNumberOfPages(), 1);
  const std::string unitPdf = NewPdf("main-road-unit-report");
  ASSERT_TRUE(unitReport->PrintToPdf(unitPdf));
  EXPECT_EQ(PdfPages(unitPdf), unitReport->GetNumberOfPages());
  // Nothing on the road asked or warned.
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

// Chooses `item` of the Weibull PHM scheme's Add Derived Covariates menu and
// lets the main frame run the request, as it does once the click returns.
void ChooseDerivedCovariates(CViewWPHMScheme* scheme, const char* item) {
  bool chosen = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions())
      if (action->text() == QLatin1String(item) && action->isEnabled()) {
        for (int step = 0; step < menu->actions().size() && menu->activeAction() != action; ++step)
          QTest::keyClick(menu, Qt::Key_Down);
        chosen = menu->activeAction() == action;
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    menu->close();
  });
  Paint(scheme);
  uitest::ClickButton(scheme, CViewWPHMScheme::IDC_DERIVED_COVARIATES);
  EXPECT_TRUE(chosen) << item;
  QApplication::processEvents();
}

TEST(MainRoad, ACompositeCovariateStartsASubmodelWhoseFitMatches) {
  const Fixture fixture = mainroad::MakeFixture(5, 12);
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, fixture.Sql());
  ShellApp app({path});
  ASSERT_NE(g_pCurrentDoc, nullptr);
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  FitOneCovariate(*model, "Pumps", "Fe", "Fe");
  StatModel* stat = model->GetStatModel();
  ASSERT_TRUE(stat->ParametersEstimated()) << app.prompter.last();
  const double gamma = stat->Covariates()[0].gamma, beta = stat->Beta(), eta = stat->Eta();

  // The composite covariate as the dialog proposes it: Z__00 = gamma Fe,
  // in the new submodel Z__00, whose scheme views open.
  {
    const uitest::OnModal accept(CDlgCompositeZ::IDD, [](QDialog& d) { uitest::ClickButton(&d, CDlgCompositeZ::IDC_OK); });
    ChooseDerivedCovariates(FindView<CViewWPHMScheme>(*model), "&Composite Covariate");
    EXPECT_TRUE(accept.Ran());
  }
  model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetSubmodelName(), "Z__00");
  EXPECT_NE(FindView<CViewWPHMScheme>(*model), nullptr);
  std::string script;
  ASSERT_EQ(g_pCurrentDoc->GetDataBase().LoadProgram("OutputVarScript", script), 1);
  EXPECT_EQ(script, "Z__00=" + CoefficientText(gamma, true) + "*Fe");
  // The submodel the covariate was defined from is kept.
  std::vector<std::string> submodels;
  g_pCurrentDoc->GetDataBase().GetSubmodelList("Pumps", submodels, 0);
  EXPECT_NE(std::find(submodels.begin(), submodels.end(), "Fe"), submodels.end());

  // The model input tables carry the new covariate: gamma times Fe.
  app.prompter.clear();
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  ASSERT_TRUE(g_pCurrentDoc->GetDataBase().ExistsTable("C_Inspections")) << app.prompter.last();
  {
    auto rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT Fe, Z__00 FROM C_Inspections");
    int rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext(), ++rows)
      EXPECT_NEAR(static_cast<double>(DBField(rs.get(), "Z__00")), gamma * static_cast<double>(DBField(rs.get(), "Fe")),
                  1e-12 * std::fabs(gamma) * 10);
    EXPECT_GT(rows, 0);
  }
  // Fitted on Z__00 the model is the same: coefficient 1, same shape and scale.
  FitOneCovariate(*model, nullptr, "Z__00", "Z__00");
  stat = model->GetStatModel();
  ASSERT_TRUE(stat->ParametersEstimated()) << app.prompter.last();
  EXPECT_NEAR(stat->Covariates()[0].gamma, 1, 1e-4);
  EXPECT_NEAR(stat->Beta(), beta, 1e-4 * beta);
  EXPECT_NEAR(stat->Eta(), eta, 1e-4 * eta);
}

// The main frame runs the scheme's requests once the sender has returned:
// a lag request adds the lags the user asks for in a new submodel; a
// cancelled request changes nothing, and so does a lag request asking for
// no new lag, saying so; an unknown request is refused.
TEST(MainRoad, TheMainFrameRunsRequestsForDerivedCovariates) {
  const Fixture fixture = mainroad::MakeFixture(5, 12);
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path, fixture.Sql());
  ShellApp app({path});
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  ASSERT_NE(model, nullptr);
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  FitOneCovariate(*model, "Pumps", "Fe", "Fe");
  ASSERT_TRUE(model->GetStatModel()->ParametersEstimated()) << app.prompter.last();
  CMainFrame* frame = app.App().GetFrame();
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  const auto script = [&] {
    std::string text;
    db.LoadProgram("OutputVarScript", text);
    return text;
  };
  EXPECT_EQ(ui::SendWindowMessage(frame, WM_ADD_DERIVED_COVARIATES, 3), 0);

  // Cancelled: the request has not run when the message returns; then the
  // dialog opens, and its Cancel leaves the script and the submodel.
  app.prompter.clear();
  {
    const uitest::OnModal cancel(CDlgCompositeZ::IDD, [](QDialog& d) { uitest::ClickButton(&d, ui::IDCANCEL); });
    EXPECT_EQ(ui::SendWindowMessage(frame, WM_ADD_DERIVED_COVARIATES, kAddCompositeCovariate), 1);
    EXPECT_FALSE(cancel.Ran());
    QApplication::processEvents();
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetSubmodelName(), "Fe");
  EXPECT_EQ(script(), "");
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();

  // The lag dialog closed with OK, first with no row asking for a lag, then
  // with one lag of Fe, in the submodel the dialog proposes.
  for (const char* lag : {"", "1"}) {
    const uitest::OnModal lags(CDlgLags::IDD, [lag](QDialog& d) {
      auto* list = ui::GetDlgItemAs<ui::ListCtrl>(&d, CDlgLags::IDC_LIST);
      for (int row = 0; row < list->GetItemCount(); ++row)
        if (*lag != 0 && list->GetItemText(row, CDlgLags::kNameColumn) == "Fe") {
          list->SetItemText(row, CDlgLags::kLagColumn, lag);
          list->SetCheck(row, true);
        }
      uitest::ClickButton(&d, ui::IDOK);
    });
    EXPECT_EQ(ui::SendWindowMessage(frame, WM_ADD_DERIVED_COVARIATES, kAddLaggedCovariates), 1);
    QApplication::processEvents();
    EXPECT_TRUE(lags.Ran());
    if (*lag != 0) continue;
    EXPECT_EQ(app.prompter.last(), "No covariate asks for more lags than it has: nothing is added.");
    EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetSubmodelName(), "Fe");
    EXPECT_EQ(script(), "");
    app.prompter.clear();
  }
  model = g_pCurrentDoc->GetCurrentModel();
  EXPECT_EQ(model->GetSubmodelName(), "Lags_00");
  EXPECT_EQ(script(), "Fe_Lag_01=Fe-Diff(Fe)\r\n");
  EXPECT_NE(FindView<CViewWPHMScheme>(*model), nullptr);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
}

}  // namespace
