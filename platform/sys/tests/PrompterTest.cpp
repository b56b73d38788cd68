/*
 * Checks how DefaultButton picks the default answer from the button-type and default-button flag
 * bits, and that a ScriptedPrompter installed by ScopedPrompter answers sys::MessageBox calls with
 * its scripted answer while recording each text and caption.
 */
#include "platform/sys/Prompter.h"

TEST(Prompter, DefaultButtonFollowsTypeAndDefaultBits) {
  const struct { unsigned flags; int button; } cases[] = {
      {sys::MB_OK, sys::IDOK},
      {sys::MB_OKCANCEL | sys::MB_DEFBUTTON2, sys::IDCANCEL},
      {sys::MB_YESNO | sys::MB_ICONQUESTION, sys::IDYES},
      {sys::MB_YESNO | sys::MB_DEFBUTTON2, sys::IDNO},
      {sys::MB_YESNOCANCEL | sys::MB_DEFBUTTON3, sys::IDCANCEL},
      {sys::MB_OK | sys::MB_DEFBUTTON3, sys::IDOK},  // out of range: first button
      {sys::MB_RETRYCANCEL, sys::IDRETRY},
  };
  for (const auto& c : cases) EXPECT_EQ(sys::DefaultButton(c.flags), c.button) << c.flags;
}

TEST(Prompter, ScriptedPrompterRecordsAndAnswers) {
  sys::ScriptedPrompter scripted;
  // This single scripted answer is returned by both calls below.
  scripted.answer(sys::IDNO);
  {
    sys::ScopedPrompter scope(scripted);
    EXPECT_EQ(sys::MessageBox("Continue?", sys::MB_YESNO), sys::IDNO);
    EXPECT_EQ(sys::MessageBox("Again?", sys::MB_YESNO | sys::MB_DEFBUTTON2, "Fit"), sys::IDNO);
  }
  ASSERT_EQ(scripted.shown().size(), 2u);
  EXPECT_EQ(scripted.shown()[0].text, "Continue?");
  // A message shown without a caption gets the application caption.
  EXPECT_EQ(scripted.shown()[0].caption, sys::AppCaption());
  EXPECT_EQ(scripted.shown()[1].caption, "Fit");
  // The scope ended: messages go to the default prompter again.
  EXPECT_NE(&sys::GetPrompter(), &scripted);
}
