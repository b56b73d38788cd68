// Derived covariates: the script texts (next names, appended statements,
// lag statements, composite definitions) as tables of cases, and the two
// dialogs driven as a user drives them.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/shell/CDlgCompositeZ.h"
#include "app/shell/CDlgLags.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/DerivedCovariates.h"
#include "app/shell/ShellIds.h"
#include "common/DBField.h"
#include "corelib/data/TalvoXLanguage.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/testing/OnModal.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

using shelltest::ShellApp;

// NextScriptVariableName finds the highest number assigned to prefix-plus-digits in any statement,
// adds one and pads to two digits. For example, Z__00 and Z__03 give Z__04, while Z__99 gives
// Z__100.
TEST(DerivedCovariateScript, NextNameIsOneAboveTheHighestAssigned) {
  const struct {
    std::string script;
    std::string name;
    bool hasStatement;
  } cases[] = {
      {"", "Z__00", false},
      {"Z__00=0.5*A\r\n; Z__03=A-B", "Z__04", true},
      {"X==Z__07", "Z__00", true},                // a comparison assigns nothing
      {"// Z__05=1\r\n// more", "Z__00", false},  // comments only
      {"a=1; z__12=2", "Z__13", true},            // any statement of a line, any case
      {"Z__ab=1; Z__1x=2", "Z__00", true},        // only the prefix and digits
      {"Z__99=1", "Z__100", true},
      // Numbers whose successor does not fit count for nothing.
      {"Z__2147483647=Fe", "Z__00", true},
      {"Z__2147483646=Fe; Z__99999999999=1", "Z__2147483647", true},
  };
  for (const auto& c : cases) {
    std::string prefix = "Z__";
    // prefix is passed by reference and replaced by the next name; the return value says whether
    // the script holds any statement.
    EXPECT_EQ(NextScriptVariableName(c.script, prefix), c.hasStatement) << c.script;
    EXPECT_EQ(prefix, c.name) << c.script;
  }
}

// After a real statement, the new text follows "\r\n; ". After comments only, it follows a bare
// "\r\n". A blank script becomes the text alone. Leading blank lines, trailing whitespace and an
// empty trailing "//" are trimmed, and a line like "x" alone is no statement.
TEST(DerivedCovariateScript, AppendedStatementsFollowASemicolonAfterAStatement) {
  const struct {
    std::string script;
    bool hasStatement;
    std::string result;
  } cases[] = {
      {"", false, "t"},
      {" \r\n\t", false, "t"},
      {"a=b+1 // note", true, "a=b+1 // note\r\n; t"},
      {"// only a comment", false, "// only a comment\r\nt"},
      {"a=1\r\n// c", true, "a=1\r\n// c\r\n; t"},
      {"// c1\r\n// c2", false, "// c1\r\n// c2\r\nt"},
      {"\r\n  a=1 //\r\n", true, "a=1\r\n; t"},
      {"a=1\r\nb=2", true, "a=1\r\nb=2\r\n; t"},
      {"x\r\ny", false, "x\r\ny\r\nt"},
  };
  for (const auto& c : cases) {
    std::string script = c.script;
    AppendScriptStatement(script, "t", c.hasStatement);
    EXPECT_EQ(script, c.result) << c.script;
    // The flag in each case is also what ScriptHasStatement reports for the original script.
    EXPECT_EQ(ScriptHasStatement(c.script), c.hasStatement) << c.script;
  }
}

TEST(DerivedCovariateScript, NamesAndCoefficients) {
  for (const char* good : {"Z__00", "_a1", "Fe_Lag_01"}) EXPECT_TRUE(IsScriptName(good)) << good;
  // Rejected are: empty names, a leading digit, spaces or minus signs, operator words in any case
  // ("or", "NOT"), and non-ASCII letters.
  for (const char* bad : {"", "1a", "a b", "a-b", "or", "NOT", "Zé"}) EXPECT_FALSE(IsScriptName(bad)) << bad;

  EXPECT_EQ(NextSubmodelName({}, "Z__"), "Z__00");
  // Unlike the script scan, the submodel prefix must match case: z__20 is ignored, so Z__07 leads
  // to Z__08.
  EXPECT_EQ(NextSubmodelName({"Z__00", "Other", "Z__07", "z__20"}, "Z__"), "Z__08");
  EXPECT_EQ(NextSubmodelName({"Lags_03", "Lags_x", "Lags_"}, "Lags_"), "Lags_04");
  // Numbers whose successor would not fit an int are skipped, so Z__03 decides and the next is
  // Z__04.
  EXPECT_EQ(NextSubmodelName({"Z__9223372036854775807", "Z__03", "Z__2147483647"}, "Z__"), "Z__04");
  EXPECT_EQ(NextSubmodelName({"Z__2147483646"}, "Z__"), "Z__2147483647");

  // The first term carries no plus sign; later terms always carry one, and -0.0 is written "+0".
  // Small values are written without an exponent: 5.2e-5 becomes "0.000052".
  EXPECT_EQ(CoefficientText(0.52, true), "0.52");
  EXPECT_EQ(CoefficientText(0.52, false), "+0.52");
  EXPECT_EQ(CoefficientText(-0.031, false), "-0.031");
  EXPECT_EQ(CoefficientText(5.2e-5, true), "0.000052");
  EXPECT_EQ(CoefficientText(-3e-4, false), "-0.0003");
  EXPECT_EQ(CoefficientText(-0.0, false), "+0");
  // Full precision in a form the language reads (it has no exponent): the
  // statement parses and its number reads back as the same double.
  for (double x : {1.0 / 3, -2.718281828459045e-7, 123456.789012345, 3e-4, 1e-300, -1e22, 4.9e-324, 1.7e308}) {
    const std::string text = CoefficientText(x, true);
    EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
    TalvoXLanguage language;
    EXPECT_TRUE(language.GetHistoryComputation("Z__00=" + text + "*Fe")) << text << ": " << language.ErrorText();
  }
}

TEST(DerivedCovariateScript, CompositeDefinitionWithAndWithoutGroups) {
  std::vector<PartitionTerm> terms{{"Iron", 0.52, "Z__03_00"}, {"Lead", -0.031, "Z__03_01"}, {"Cu", 0.1, "z__03_00"}};
  EXPECT_EQ(Combination({}), "=");
  EXPECT_EQ(Combination({{"Lead", -0.031, ""}}), "=-0.031*Lead");
  // Without groups, the terms are joined in their given order into one assignment.
  EXPECT_EQ(CompositeDefinition("Z__03", terms, false), "Z__03=0.52*Iron-0.031*Lead+0.1*Cu");
  // Groups in the order they first occur; Cu joins Iron's group, which is
  // named as its first term holds it.
  EXPECT_EQ(CompositeDefinition("Z__03", terms, true),
            "Z__03=0.52*Iron-0.031*Lead+0.1*Cu;\r\nZ__03_00=0.52*Iron+0.1*Cu;\r\nZ__03_01=-0.031*Lead");
  // The popup text begins with a space and breaks the line after every third term, indenting the
  // continuation by two spaces.
  EXPECT_EQ(FormulaPopupText("=1*A+2*B-3*C+4*D-0.0000005*E"), " =1*A+2*B-3*C\r\n  +4*D-0.0000005*E");
  // A name that ends in a digit and an e does not hold on to the sign after it.
  EXPECT_EQ(FormulaPopupText("=1*A+2*B2e-3*C+4*D"), " =1*A+2*B2e-3*C\r\n  +4*D");
}

TEST(DerivedCovariateScript, LagRequestsAndStatements) {
  // Lag names are matched without regard to case: x_lagd_03 gives X an existingLagD of 3. Only
  // all-digit suffixes count, so X_Lag_2b is ignored.
  const std::vector<LagRequest> found = MakeLagRequests({"Y", "X", "X_Lag_01", "X_Lag_02", "X_Lag_2b", "x_lagd_03"});
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found[0].name, "X");
  EXPECT_EQ(found[0].existingLag, 2);  // X_Lag_2b does not count
  EXPECT_EQ(found[0].existingLagD, 3);
  EXPECT_EQ(found.back().name, "Y");

  // Each ordinary lag statement is the previous lag minus Diff of it. A default-value lag
  // multiplies the Diff by (Precedence=0). With kLagUseBoth, a lag of 1 and a request of 2 add
  // Lag_02, plus LagD_01 and LagD_02 counted from 0.
  const struct {
    int mode, lag, lagD, requested;
    bool adds;
    std::string statements;
  } cases[] = {
      {kLagIgnoreDefaults, 2, 0, 4, true, "X_Lag_03=X_Lag_02-Diff(X_Lag_02)\r\n; X_Lag_04=X_Lag_03-Diff(X_Lag_03)\r\n"},
      {kLagUseBoth, 1, 0, 2, true,
       "X_Lag_02=X_Lag_01-Diff(X_Lag_01)\r\n; X_LagD_01=X-(Precedence=0)*Diff(X)\r\n"
       "; X_LagD_02=X_LagD_01-(Precedence=0)*Diff(X_LagD_01)\r\n"},
      {kLagUseBoth, 3, 1, 2, true, "X_LagD_02=X_LagD_01-(Precedence=0)*Diff(X_LagD_01)\r\n"},
      {kLagUseDefaults, 0, 2, 2, false, ""},
      {kLagIgnoreDefaults, 2, 0, 2, false, ""},
  };
  for (const auto& c : cases) {
    const LagRequest request{"X", c.lag, c.lagD, c.requested};
    EXPECT_EQ(AddsLags(request, c.mode), c.adds) << c.statements;
    // Cases where the existing lags already reach the request add nothing, and give an empty text.
    EXPECT_EQ(LagStatements({request}, c.mode), c.statements);
  }
  // Several covariates: one block, a semicolon before every statement but the first.
  EXPECT_EQ(LagStatements({{"A", 0, 0, 1}, {"B", 0, 0, 1}}, kLagIgnoreDefaults),
            "A_Lag_01=A-Diff(A)\r\n; B_Lag_01=B-Diff(B)\r\n");
  // Names come in request order; for each covariate the ordinary lags come before the
  // default-value ones.
  EXPECT_EQ(NewLagNames({{"A", 0, 0, 1}, {"B", 1, 0, 2}}, kLagUseBoth),
            (std::vector<std::string>{"A_Lag_01", "A_LagD_01", "B_Lag_02", "B_LagD_01", "B_LagD_02"}));

  // Lag numbers that do not fit count for nothing: the lags asked for
  // begin at 1 (the numbers read as ints would wrap round).
  std::vector<LagRequest> big = MakeLagRequests({"Fe", "Fe_Lag_2147483647", "Fe_LagD_4294967298"});
  ASSERT_EQ(big[0].name, "Fe");
  EXPECT_EQ(big[0].existingLag, 0);
  EXPECT_EQ(big[0].existingLagD, 0);
  big[0].requested = 1;
  EXPECT_EQ(LagStatements({big[0]}, kLagUseBoth), "Fe_Lag_01=Fe-Diff(Fe)\r\n; Fe_LagD_01=Fe-(Precedence=0)*Diff(Fe)\r\n");
}

// The current model of a new database, given covariates with coefficients.
StatModel& ModelWithCovariates(const std::vector<std::pair<std::string, double>>& covariates) {
  // Gives the current model a StatModel if it lacks one, then replaces its covariate list and
  // count with the given names and gamma coefficients; the returned reference belongs to the
  // model.
  TALVOModel* model = g_pCurrentDoc->GetCurrentModel();
  if (model->GetStatModel() == nullptr) model->SetStatModel(std::make_unique<StatModel>());
  StatModel* stat = model->GetStatModel();
  stat->covariateCount = static_cast<int>(covariates.size());
  stat->covariates.assign(covariates.size(), Covar{});
  for (size_t i = 0; i < covariates.size(); ++i) {
    stat->covariates[i].Name() = covariates[i].first;
    stat->covariates[i].gamma = covariates[i].second;
  }
  return *stat;
}

// Three covariates with no existing Z__ submodel: the initial definition lists the terms in order,
// and the submodel defaults to Z__00.
TEST(CDlgCompositeZ, PartitionGroupsAreMovedMergedRenamedAndWritten) {
  ShellApp app({shelltest::NewDatabase()});
  ModelWithCovariates({{"Iron", 0.52}, {"Lead", -0.031}, {"Cu", 0.25}});
  CDlgCompositeZ dialog(&g_pCurrentDoc->GetDataBase(), "Z__03", {"Fe"});
  bool checked = false;
  const uitest::OnModal act(CDlgCompositeZ::IDD, [&](QDialog&) {
    EXPECT_EQ(ui::GetDlgItemText(&dialog, CDlgCompositeZ::IDC_DEFINITION), "=0.52*Iron-0.031*Lead+0.25*Cu");
    EXPECT_EQ(ui::GetDlgItemText(&dialog, CDlgCompositeZ::IDC_SUBMODEL), "Z__00");
    EXPECT_TRUE(dialog.GetDlgItem(CDlgCompositeZ::IDC_OK)->isEnabled());
    // Partitioning makes one empty group per term. OK stays disabled while any term is not yet in
    // a group.
    uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_PARTITION);
    EXPECT_EQ(dialog.Groups(), (std::vector<std::string>{"Z__03_00", "Z__03_01", "Z__03_02"}));
    EXPECT_EQ(dialog.GroupFormula(), "=");
    EXPECT_FALSE(dialog.GetDlgItem(CDlgCompositeZ::IDC_OK)->isEnabled());
    // Iron and Cu (not adjacent) into the first group, Lead into the second.
    dialog.MoveTerms({"Iron", "Cu"}, "Z__03_00");
    EXPECT_EQ(dialog.GroupFormula(), "=0.52*Iron+0.25*Cu");
    EXPECT_FALSE(dialog.GetDlgItem(CDlgCompositeZ::IDC_OK)->isEnabled());
    dialog.MoveTerms({"Lead"}, "Z__03_01");
    EXPECT_TRUE(dialog.GetDlgItem(CDlgCompositeZ::IDC_OK)->isEnabled());
    EXPECT_EQ(dialog.GetDlgItemAs<ui::ListCtrl>(CDlgCompositeZ::IDC_UNSELECTED)->GetItemCount(), 0);
    // Moving a term to the empty group name takes it out of every group, which disables OK again.
    dialog.MoveTerms({"Lead"}, "");
    EXPECT_FALSE(dialog.GetDlgItem(CDlgCompositeZ::IDC_OK)->isEnabled());
    dialog.MoveTerms({"Lead"}, "Z__03_01");
    // Renaming the current group keeps its place; naming it like another merges.
    dialog.ChooseGroup(1);
    dialog.SetCurrentGroupName("Wear");
    EXPECT_EQ(dialog.Groups()[1], "Wear");
    EXPECT_EQ(dialog.GroupFormula(), "=-0.031*Lead");
    dialog.ChooseGroup(2);
    EXPECT_EQ(dialog.GroupFormula(), "=");
    dialog.ChooseGroup(0);
    dialog.SetCurrentGroupName("wear");
    EXPECT_EQ(dialog.CurrentGroup(), "Wear");
    EXPECT_EQ(dialog.GroupFormula(), "=0.52*Iron-0.031*Lead+0.25*Cu");
    // A group named like the covariate is refused, so is a name taken.
    dialog.SetCurrentGroupName("Z__03");
    // The prompter is cleared, so last() shows only what this click produced. The group name is
    // refused when it equals the composite's name or an existing covariate.
    app.prompter.clear();
    uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_OK);
    EXPECT_EQ(app.prompter.last(),
              "One of the partition group names is the same as New Composite Covariate.\r\nRename one of them");
    dialog.SetCurrentGroupName("Fe");
    uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_OK);
    EXPECT_EQ(app.prompter.last(), "The group \"Fe\" is already the name of a covariate.");
    dialog.SetCurrentGroupName("Wear");
    // Set just before the final click, to prove the handler ran to its end.
    checked = true;
    uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_OK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_TRUE(checked);
  EXPECT_EQ(dialog.m_submodel, "Z__00");
  // The composite comes first, then each group that holds terms; the remaining empty group is not
  // written.
  EXPECT_EQ(dialog.m_definition, "Z__03=0.52*Iron-0.031*Lead+0.25*Cu;\r\nWear=0.52*Iron-0.031*Lead+0.25*Cu");
}

TEST(CDlgCompositeZ, RefusesBadNamesAndEnterDoesNothing) {
  ShellApp app({shelltest::NewDatabase()});
  ModelWithCovariates({{"Lead", -0.031}});
  CDlgCompositeZ dialog(&g_pCurrentDoc->GetDataBase(), "Z__00", {"Fe"});
  const uitest::OnModal act(CDlgCompositeZ::IDD, [&](QDialog&) {
    // Enter (the default-button path) does not close the dialog.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Each row sets a name and a submodel, clicks OK and expects the dialog to stay open with that
    // message. Refused are: a submodel of only whitespace, an invalid name, and "fe", which
    // matches covariate Fe regardless of case.
    const struct {
      const char* name;
      const char* submodel;
      const char* message;
    } refusals[] = {
        {"Z__00", " ", "Please enter the name of the submodel."},
        {"", "S", "The covariate \"\" is not a valid name: it must begin with a letter or _ and hold only letters, "
                  "digits and _."},
        {"Z 1", "S", "The covariate \"Z 1\" is not a valid name: it must begin with a letter or _ and hold only "
                     "letters, digits and _."},
        {"fe", "S", "The covariate \"fe\" is already the name of a covariate."},
    };
    for (const auto& r : refusals) {
      ui::SetDlgItemText(&dialog, CDlgCompositeZ::IDC_NAME, r.name);
      dialog.GetDlgItemAs<QComboBox>(CDlgCompositeZ::IDC_SUBMODEL)->setEditText(r.submodel);
      uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_OK);
      EXPECT_EQ(app.prompter.last(), r.message);
      EXPECT_TRUE(dialog.isVisible());
    }
    // Only the name is corrected, so the submodel "S" from the last row carries through to the
    // result.
    ui::SetDlgItemText(&dialog, CDlgCompositeZ::IDC_NAME, "Z__00");
    uitest::ClickButton(&dialog, CDlgCompositeZ::IDC_OK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(dialog.m_definition, "Z__00=-0.031*Lead");
  EXPECT_EQ(dialog.m_submodel, "S");
}

// A database with the covariate Fe: one unit's failed history with two
// readings.
std::string FeDatabase() {
  // Unit U1 begins (B) at working age 0, is read at ages 20 and 40 with Fe 3 and 7, and fails (EF)
  // at age 60.
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "ALTER TABLE Inspections ADD COLUMN Fe DOUBLE;"
                        "ALTER TABLE CovariatesOnEvent ADD COLUMN Fe DOUBLE;"
                        "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                        "('U1', '2020-01-01', 0, 'B'), ('U1', '2020-03-01', 60, 'EF');"
                        "INSERT INTO Inspections (Ident, Date, WorkingAge, Fe) VALUES "
                        "('U1', '2020-01-21', 20, 3), ('U1', '2020-02-10', 40, 7);");
  return path;
}

// The composite covariate of a coefficient below 1e-4 is written so that
// the language reads it, at full precision, and the model input tables
// carry it; a script the language cannot read is not extended.
TEST(CTLDataDoc, ACompositeCovariateOfASmallCoefficientReachesTheModelTables) {
  ShellApp app({FeDatabase()});
  TLDataBase0& db = g_pCurrentDoc->GetDataBase();
  // The dialog is accepted unchanged, so the composite gets its default name Z__00.
  g_pCurrentDoc->GetCurrentModel()->SetModelName("Pumps");
  const double gamma = 5.2e-5;
  ModelWithCovariates({{"Fe", gamma}});
  const auto script = [&] {
    std::string text;
    db.LoadProgram("OutputVarScript", text);
    return text;
  };
  // Accepts the composite dialog as shown and returns whether the document added the covariate.
  const auto addComposite = [&] {
    const uitest::OnModal accept(CDlgCompositeZ::IDD, [](QDialog& d) { uitest::ClickButton(&d, CDlgCompositeZ::IDC_OK); });
    return g_pCurrentDoc->AddCompositeCovariate();
  };

  EXPECT_TRUE(addComposite());
  // The exact comparison below needs 0.000052 in the script to read back as exactly 5.2e-5.
  EXPECT_EQ(script(), "Z__00=0.000052*Fe");
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetSubmodelName(), "Z__00");
  app.Command(talvo::ID_CREATE_TABLES_COMPLETE);
  EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last();
  {
    // Fe > 0 keeps the two readings and the failure row, which carries the last reading 7. Each
    // Z__00 must equal gamma times Fe.
    auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT Fe, Z__00 FROM C_Inspections WHERE Fe > 0");
    int rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext(), ++rows)
      EXPECT_EQ(static_cast<double>(DBField(rs.get(), "Z__00")), gamma * static_cast<double>(DBField(rs.get(), "Fe")));
    EXPECT_EQ(rows, 3);  // the two readings and the failure, which keeps the last
  }

  // The new submodel's covariates again, under a script that does not parse.
  ModelWithCovariates({{"Fe", gamma}});
  // With a script that does not parse, the add is refused with one message. The script and the
  // current submodel are left as they were.
  db.SaveProgram("OutputVarScript", "Old = Fe *", XOUTP, 0);
  EXPECT_FALSE(addComposite());
  EXPECT_EQ(app.prompter.texts(), std::vector<std::string>{"The derived covariates are not added: the script "
                                                           "OutputVarScript does not parse (line 2):\nSyntax error."});
  EXPECT_EQ(script(), "Old = Fe *");
  EXPECT_EQ(g_pCurrentDoc->GetCurrentModel()->GetSubmodelName(), "Z__00");
}

TEST(CDlgLags, ModesEditorAndFiltering) {
  ShellApp app({shelltest::NewDatabase()});
  std::vector<LagRequest> requests{{"A", 2, 0, 0}, {"B", 3, 1, 0}, {"C", 0, 0, 0}};
  CDlgLags dialog(&g_pCurrentDoc->GetDataBase(), requests);
  const uitest::OnModal act(CDlgLags::IDD, [&](QDialog&) {
    auto* list = dialog.GetDlgItemAs<ui::ListCtrl>(CDlgLags::IDC_LIST);
    // The submodel defaults to Lags_00; in the starting mode the lag column shows A's existing lag
    // of 2.
    EXPECT_EQ(ui::GetDlgItemText(&dialog, CDlgLags::IDC_SUBMODEL), "Lags_00");
    EXPECT_EQ(list->GetItemText(0, CDlgLags::kLagColumn), "2");
    EXPECT_EQ(list->GetItemText(1, CDlgLags::kNameColumn), "B");
    // Both: the smaller existing number; a mode change unchecks every row.
    list->SetCheck(0, true);
    // In both-mode B shows min(3, 1) = 1, and switching modes unchecks row 0.
    uitest::ClickButton(&dialog, CDlgLags::IDC_USE_BOTH);
    EXPECT_FALSE(list->GetCheck(0));
    EXPECT_EQ(list->GetItemText(1, CDlgLags::kLagColumn), "1");
    // B asks for 2 (adds its default-value lag 2), C for 1 but stays unchecked.
    list->SetItemText(1, CDlgLags::kLagColumn, "2");
    list->SetCheck(1, true);
    list->SetItemText(2, CDlgLags::kLagColumn, "1");
    list->SetCheck(0, true);  // A asks for 0: adds nothing
    // Only checked rows that add lags survive OK: A asks for 0 and C is unchecked, so requests is
    // rewritten to hold B alone.
    uitest::ClickButton(&dialog, ui::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  EXPECT_EQ(dialog.m_mode, kLagUseBoth);
  EXPECT_EQ(dialog.m_submodel, "Lags_00");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].name, "B");
  EXPECT_EQ(requests[0].requested, 2);
  EXPECT_EQ(LagStatements(requests, dialog.m_mode), "B_LagD_02=B_LagD_01-(Precedence=0)*Diff(B_LagD_01)\r\n");
}

TEST(CDlgLags, TheModesAreShownWhole) {
  ShellApp app({shelltest::NewDatabase()});
  std::vector<LagRequest> requests{{"A", 0, 0, 0}};
  CDlgLags dialog(&g_pCurrentDoc->GetDataBase(), requests);
  const uitest::OnModal act(CDlgLags::IDD, [&](QDialog&) {
    for (unsigned id : {CDlgLags::IDC_IGNORE_DEFAULTS, CDlgLags::IDC_USE_DEFAULTS, CDlgLags::IDC_USE_BOTH}) {
      const QWidget* radio = dialog.GetDlgItem(id);
      // Each radio button is at least as wide as its size hint, so its text is not cut off.
      EXPECT_LE(radio->sizeHint().width(), radio->width()) << id;
    }
    uitest::ClickButton(&dialog, ui::IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), static_cast<int>(ui::IDCANCEL));
}

TEST(CDlgLags, TheEditorSitsOverTheSelectedRowWithinItsRange) {
  ShellApp app({shelltest::NewDatabase()});
  std::vector<LagRequest> requests{{"A", 2, 0, 0}, {"B", 0, 0, 0}};
  CDlgLags dialog(&g_pCurrentDoc->GetDataBase(), requests);
  const uitest::OnModal act(CDlgLags::IDD, [&](QDialog&) {
    auto* list = dialog.GetDlgItemAs<ui::ListCtrl>(CDlgLags::IDC_LIST);
    list->SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
    // The click as the list reports it to its dialog.
    ui::NotifyInfo click;
    click.id = CDlgLags::IDC_LIST;
    click.code = ui::NM_CLICK;
    click.control = list;
    click.index = 0;
    dialog.OnNotifyMsg(click);
    EXPECT_EQ(dialog.EditedRow(), 0);
    auto* spin = dialog.GetDlgItemAs<ui::SpinButtonCtrl>(CDlgLags::IDC_LAG_SPIN);
    int lower = 0, upper = 0;
    spin->GetRange(lower, upper);
    // The spin range starts at A's existing lag of 2 and ends at 50.
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 50);
    spin->SetPos(7);
    ui::SetDlgItemText(&dialog, CDlgLags::IDC_LAG_EDIT, "7");
    // Processing events lets the edited 7 reach the row before OK reads it.
    QApplication::processEvents();
    list->SetCheck(0, true);
    uitest::ClickButton(&dialog, ui::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), static_cast<int>(ui::IDOK));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requested, 7);
}

}  // namespace
