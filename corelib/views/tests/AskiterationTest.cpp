/*
 * Drives the Askiteration dialog through a scripted prompter. The script answers each number
 * question, and each refusal's message box takes an OK. The first test checks the dialog's result,
 * the number and every text shown, telling questions from refusals by their flags. The second test
 * spies on the number field to see what each question opens with.
 */
#include "corelib/views/Askiteration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/Prompter.h"

// typed holds the answers in order; refusals holds the message texts expected for those refused,
// in the order shown.
TEST(Askiteration, TheNumberFieldTakesAWholeNumberFromZeroToTheMaximum) {
  const struct {
    std::vector<std::string> typed;  // "" answers Cancel
    std::vector<std::string> refusals;
    bool stopped;
    int number;
  } cases[] = {
      {{"100"}, {}, false, 100},
      {{" 0 "}, {}, false, 0},
      {{"101", "40"}, {"Please enter an integer between 0 and 100."}, false, 40},
      {{"-1", "x", "7.5", "99999999999", "3"},
       {"Please enter an integer between 0 and 100.", "Please enter an integer.", "Please enter an integer.",
        "Please enter an integer."},
       false,
       3},
      {{"101", ""}, {"Please enter an integer between 0 and 100."}, true, 0},
  };
  for (const auto& c : cases) {
    sys::ScriptedPrompter prompter;
    sys::ScopedPrompter scope(prompter);
    // Every answer but the last is refused, and the refusal's message box
    // takes the next answer of the script.
    for (size_t i = 0; i < c.typed.size(); ++i) {
      // Every answer after the first is preceded by the OK that closes the previous answer's
      // refusal.
      if (i > 0) prompter.answer(sys::IDOK);
      if (c.typed[i].empty()) {
        prompter.answer(sys::IDCANCEL);
      } else {
        prompter.answerNumber(c.typed[i]);
      }
    }
    // The second argument, 100, is the maximum named in the refusal text, so "101" is refused and
    // "100" accepted.
    Askiteration ask(200, 100, false);
    EXPECT_EQ(ask.DoModal(), c.stopped ? sys::IDCANCEL : sys::IDOK);
    EXPECT_EQ(ask.Stopped(), c.stopped);
    if (!c.stopped) {
      EXPECT_EQ(ask.Number(), c.number);
    }
    std::vector<std::string> refusals;
    for (const sys::ScriptedPrompter::Shown& shown : prompter.shown()) {
      // A question shows the dialog's own text and caption; anything else shown was a refusal.
      if (shown.flags == sys::kNumberQuestionFlags) {
        EXPECT_EQ(shown.text, ask.Text());
        EXPECT_EQ(shown.caption, "More Iterations?");
      } else {
        refusals.push_back(shown.text);
      }
    }
    // The first typed answer identifies the failing case in the output.
    EXPECT_EQ(refusals, c.refusals) << c.typed.front();
  }
}

TEST(Askiteration, TheFieldStartsWithTheMaximumAndKeepsWhatWasRefused) {
  // A prompter that records the field as each question shows it.
  struct FieldSpy : sys::ScriptedPrompter {
    std::vector<std::string> fields;
    int numberQuestion(const std::string& text, const std::string& caption, std::string& number) override {
      fields.push_back(number);
      return ScriptedPrompter::numberQuestion(text, caption, number);
    }
  } spy;
  sys::ScopedPrompter scope(spy);
  spy.answerNumber("250");
  spy.answer(sys::IDOK);  // the refusal
  spy.answerNumber("60");
  Askiteration ask(1900, 100, true);
  ask.DoModal();
  // The first question opens with the maximum, 100. The second opens with the refused 250, not the
  // maximum again.
  EXPECT_EQ(spy.fields, (std::vector<std::string>{"100", "250"}));
  EXPECT_EQ(ask.Number(), 60);
}
