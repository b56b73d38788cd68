// The choice of a model's variables and submodel, the shared numeric edits
// and the reading of typed number lists.
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "corelib/views/CDGModVar.h"
#include "corelib/views/CDGSWModVar.h"
#include "corelib/views/CNumEdit.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WaitCursor.h"

namespace {

using dialog_testing::Items;
using dialog_testing::ModelFixture;
using dialog_testing::Pick;
using dialog_testing::Selected;
using dialog_testing::StoredSubmodels;
using dialog_testing::TypeInCombo;
using dialog_testing::WithDialog;
using Texts = std::vector<std::string>;

// Compared word for word with what the scripted prompter records, so the wording shown by the
// submodel dialogs has to match this text exactly, line break included.
constexpr const char* kExists = "This Submodel Name already exists.\nDo you want to overwrite it?";
// Expected when OK is pressed with a comment longer than 50 characters; the boundary pair below
// shows that 50 passes and 51 is refused.
constexpr const char* kLongComment = "The comment exceeds the limitation of 50 characters,\nplease reduce it.";

}  // namespace

// Each row is trimmed and blank rows are skipped, and inner spaces are dropped too, so row 4 'x y'
// is reported as 'xy'. One bad row makes the return 0, yet the readable numbers still come first
// in the vector and each bad row adds a 0 at the end: rows 1, abc, 3, x y give {1, 3, 0, 0}. The
// text inf counts as a bad row.
TEST(DecodingBands, ReadsOneNumberPerLineAndNamesTheRowsItCannotRead) {
  const struct {
    const char* text;
    // This is the return value expected, and values is the whole vector after the call, not just
    // its front.
    int count;
    std::vector<double> values;
    const char* warning;  // null: none
  } cases[] = {
      {"1\r\n2.5\r\n\r\n 3 ", 3, {1, 2.5, 3}, nullptr},
      {"", 0, {}, nullptr},
      {"-4\n1e2", 2, {-4, 100}, nullptr},
      {"1\r\nabc\r\n3\r\nx y", 0, {1, 3, 0, 0},
       "Bands\r\nRow 2 = 'abc': Data format error\r\nRow 4 = 'xy': Data format error\r\nRow(s) ignored."},
      {"inf\r\n5", 0, {5, 0}, "Bands\r\nRow 1 = 'inf': Data format error\r\nRow(s) ignored."},
  };
  for (const auto& c : cases) {
    // A fresh prompter per case keeps one case's warning out of the next case's recorded texts.
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    // Six stale 7s show that the call replaces the vector: the empty text must leave it empty, and
    // two good rows must leave exactly two entries.
    std::vector<double> values = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(TALVOModel::DecodingBands(c.text, values, "Bands"), c.count) << c.text;
    EXPECT_EQ(values, c.values) << c.text;
    // All bad rows of one call share a single warning, whose first line is the caption passed as
    // the third argument.
    EXPECT_EQ(prompter.texts(), c.warning ? Texts{c.warning} : Texts{}) << c.text;
  }
}

// Typing 12.5.x one key at a time: the second dot and the x each leave text that is no number, so
// each is taken back with a beep, leaving 12.5 and two beeps.
TEST(CheckNumericEdit, UndoesAnEditThatLeavesNoNumber) {
  QLineEdit edit;
  // Wired to textChanged, so the check runs after every key, as a dialog would use it.
  QObject::connect(&edit, &QLineEdit::textChanged, [&edit] { CheckNumericEdit(&edit); });
  // The beep counter only grows, so the test measures the difference from this starting value.
  const int before = ui::BeepCount();
  QTest::keyClicks(&edit, "12.5.x");
  EXPECT_EQ(edit.text().toStdString(), "12.5");
  EXPECT_EQ(ui::BeepCount() - before, 2);
}

// The model had Cu; the user adds Fe behind it, names a new submodel and
// confirms: the model is defined with both, in the order chosen.
TEST(CDGModVar, DefinesTheModelWithTheCovariatesInTheOrderChosen) {
  ModelFixture f;
  // Column 5, Cu, is the only covariate before the dialog opens.
  ASSERT_TRUE(f.Define({5}));
  Texts unselected, selected, afterMove;
  std::string current;
  bool currentEnabled = true;
  // The second lambda opens the modal dialog, and the first acts inside it once it is shown;
  // result is what SelectVariables returns.
  const int result = WithDialog<CDGModVar>(
      CDGModVar::IDD,
      [&](CDGModVar& d) {
        unselected = Items(&d, 1010);
        selected = Items(&d, 1011);
        current = ui::GetDlgItemText(&d, 1048);
        currentEnabled = dialog_testing::Enabled(&d, 1048);
        // Passing true makes it a double click: Fe goes to the end of the chosen list and becomes
        // its selected row, 1.
        dialog_testing::SelectRow(&d, 1010, 0, true);  // a double click moves Fe
        afterMove = Items(&d, 1011);
        EXPECT_EQ(Selected(&d, 1011), 1);
        TypeInCombo(&d, CDGModVar::IDC_SUBMODEL, "Both");
        TypeInCombo(&d, CDGModVar::IDC_COMMENT, "Fe and Cu");
        // After this button the model reports the shape as held (BetaFixed 1), with beta 1.
        uitest::ClickButton(&d, CDGModVar::IDC_FIX_SHAPE);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return f.model->SelectVariables(); });
  EXPECT_EQ(result, 1);
  // Only the covariate columns from 4 on are offered.
  EXPECT_EQ(unselected, Texts{"Fe"});
  EXPECT_EQ(selected, Texts{"Cu"});
  EXPECT_EQ(afterMove, (Texts{"Cu", "Fe"}));
  EXPECT_EQ(current, "Base");
  // The current submodel name is shown but cannot be edited.
  EXPECT_FALSE(currentEnabled);
  ASSERT_EQ(f.model->NCov(), 2);
  // The chosen order wins over column order: Cu at column 5 comes before Fe at column 4.
  EXPECT_EQ(f.model->covariates[0].column, 5);
  EXPECT_EQ(f.model->covariates[1].column, 4);
  EXPECT_EQ(f.model->BetaFixed(), 1);
  EXPECT_EQ(f.model->Beta(), 1);
  EXPECT_TRUE(f.document.GetCovariatesFlag());
  EXPECT_EQ(f.document.GetSubmodelName(), "Both");
  EXPECT_EQ(f.document.GetSubmodelDescription(), "Fe and Cu");
}

// Without a prior definition, both Fe and Cu start unchosen. Moving the last row of the source
// leaves the row above it selected, and a moved entry becomes the selection of its new list.
// Moving Cu back leaves Fe, now row 0, selected in the chosen list.
TEST(CDGModVar, TheArrowsMoveTheSelectedEntryAndKeepASelectionInTheSource) {
  ModelFixture f;
  std::vector<Texts> lists;
  std::vector<int> selections;
  WithDialog<CDGModVar>(
      CDGModVar::IDD,
      [&](CDGModVar& d) {
        uitest::ClickButton(&d, 1012);  // nothing selected: nothing moves
        lists.push_back(Items(&d, 1011));
        dialog_testing::SelectRow(&d, 1010, 1);
        uitest::ClickButton(&d, 1012);  // Cu, the last: the source selects Fe
        selections.push_back(Selected(&d, 1010));
        uitest::ClickButton(&d, 1012);
        lists.push_back(Items(&d, 1011));
        selections.push_back(Selected(&d, 1011));
        dialog_testing::SelectRow(&d, 1011, 0);
        // Cu returns to the other list, which afterwards holds only Cu.
        uitest::ClickButton(&d, 1013);
        lists.push_back(Items(&d, 1010));
        selections.push_back(Selected(&d, 1011));
        uitest::ClickButton(&d, ui::IDCANCEL);
      },
      [&] { return f.model->SelectVariables(); });
  EXPECT_EQ(lists, (std::vector<Texts>{{}, {"Cu", "Fe"}, {"Cu"}}));
  EXPECT_EQ(selections, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(f.model->NCov(), 0);  // Cancel defines nothing
}

// An existing submodel name asks before it is overwritten, whether it was
// picked from the list or typed; the name the dialog opened with does not.
TEST(CDGModVar, AnExistingSubmodelNameAsksBeforeItIsOverwritten) {
  // Matching ignores case, so typing other finds the stored Other. The name the dialog opened
  // with, Base, and an unused name such as Third both go through without a question.
  const struct {
    const char* what;
    std::function<void(CDGModVar&)> choose;
    bool asks;
  } cases[] = {
      {"picked", [](CDGModVar& d) { Pick(&d, CDGModVar::IDC_SUBMODEL, 1); }, true},
      {"typed", [](CDGModVar& d) { TypeInCombo(&d, CDGModVar::IDC_SUBMODEL, "other"); }, true},
      {"typed new", [](CDGModVar& d) { TypeInCombo(&d, CDGModVar::IDC_SUBMODEL, "Third"); }, false},
      {"as opened", [](CDGModVar&) {}, false},
  };
  for (const auto& c : cases) {
    ModelFixture f;
    // The stored pairs are name and comment; setting the database makes the dialog list them.
    StoredSubmodels stored({{"Base", "first"}, {"Other", "second"}});
    f.document.SetDataBase(&stored.facade);
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    // Answering No keeps the dialog open after the question, which is what stayed records.
    prompter.answer(sys::IDNO);
    bool stayed = false;
    std::string comment;
    const int result = WithDialog<CDGModVar>(
        CDGModVar::IDD,
        [&](CDGModVar& d) {
          c.choose(d);
          comment = ui::GetDlgItemText(&d, CDGModVar::IDC_COMMENT);
          uitest::ClickButton(&d, ui::IDOK);
          stayed = d.isVisible();
          // Cancel closes a dialog that is still open after the refused overwrite, so WithDialog
          // can return.
          if (stayed) uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return f.model->SelectVariables(); });
    EXPECT_EQ(prompter.texts(), c.asks ? Texts{kExists} : Texts{}) << c.what;
    EXPECT_EQ(stayed, c.asks) << c.what;
    // A result of 1 means OK completed, and 0 means the dialog was left by Cancel.
    EXPECT_EQ(result, c.asks ? 0 : 1) << c.what;
    if (std::string(c.what) == "picked") {
      // Picking a stored name also loads its stored comment into the comment field.
      EXPECT_EQ(comment, "second");
    }
  }
}

TEST(CDGModVar, ACommentLongerThanItsFieldIsRefusedNotCut) {
  const std::string fifty(50, 'c');
  // Fifty characters is the largest comment accepted; one more is refused with a message rather
  // than shortened.
  for (const std::string& comment : {fifty, fifty + "d"}) {
    ModelFixture f;
    sys::ScriptedPrompter prompter;
    const sys::ScopedPrompter scope(prompter);
    const int result = WithDialog<CDGModVar>(
        CDGModVar::IDD,
        [&](CDGModVar& d) {
          // Typed without touching the name list.
          ui::SetDlgItemText(&d, CDGModVar::IDC_COMMENT, comment);
          uitest::ClickButton(&d, ui::IDOK);
          // A refused comment keeps the dialog open, so Cancel ends it.
          if (d.isVisible()) uitest::ClickButton(&d, ui::IDCANCEL);
        },
        [&] { return f.model->SelectVariables(); });
    const bool refused = comment.size() > 50;
    EXPECT_EQ(prompter.texts(), refused ? Texts{kLongComment} : Texts{});
    EXPECT_EQ(result, refused ? 0 : 1);
    if (!refused) {
      // The accepted 50-character comment is stored whole.
      EXPECT_EQ(f.document.GetSubmodelDescription(), fifty);
    }
  }
}

// Unlike CDGModVar, this dialog is built on the document and run by its own DoModal. The name and
// comment lists run in parallel and keep the stored order, and the current row is found ignoring
// case. Picking a comment row chooses that row's submodel, and answering Yes to the overwrite
// question lets OK close with the picked name and comment.
TEST(CDGSWModVar, FillsTheSubmodelsAndSelectsTheCurrentOne) {
  ModelFixture f(kSimpleWeibull);
  StoredSubmodels stored({{"Other", "second"}, {"base", "first"}});
  f.document.SetDataBase(&stored.facade);
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  // Yes confirms the overwrite, so OK can close the dialog.
  prompter.answer(sys::IDYES);
  CDGSWModVar dialog(&f.document);
  Texts names, comments;
  int row = -1;
  const int result = WithDialog<CDGSWModVar>(
      CDGSWModVar::IDD,
      [&](CDGSWModVar& d) {
        names = Items(&d, CDGSWModVar::IDC_SUBMODEL);
        comments = Items(&d, CDGSWModVar::IDC_COMMENT);
        row = Selected(&d, CDGSWModVar::IDC_COMMENT);
        Pick(&d, CDGSWModVar::IDC_COMMENT, 0);
        uitest::ClickButton(&d, ui::IDOK);
      },
      [&] { return dialog.DoModal(); });
  EXPECT_EQ(names, (Texts{"Other", "base"}));
  EXPECT_EQ(comments, (Texts{"second", "first"}));
  EXPECT_EQ(row, 1);  // "Base" is stored as "base"
  // Picking a row chose a stored submodel: overwriting it was confirmed.
  EXPECT_EQ(prompter.texts(), Texts{kExists});
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dialog.m_submodelName, "Other");
  EXPECT_EQ(dialog.m_comment, "second");
}
