// The popup text window: it sizes itself to its text, shows at once or
// after a delay, and never takes the focus.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include "platform/draw/Gdi.h"
#include "platform/ui/PopupText.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// The tip is first forced to 10x30 so the checks prove that SetMargins and SetWindowText refit it.
// The width is the text's advance plus twice the x margin of 4, which is 8. With a y margin of 4
// the height is the font height plus 8. With a y margin of 0 the case expects 30, the height set
// just before.
TEST(PopupText, SizesItselfToItsTextWithItsMargins) {
  QWidget owner;
  const std::string text = "Model fitted on 12 histories";
  const struct { int marginY; int expectedHeight; } cases[] = {{4, -1}, {0, 30}};
  for (const auto& c : cases) {
    auto* tip = new ui::PopupText;
    ASSERT_TRUE(tip->Create(QPoint(100, 100), &owner, 1));
    tip->resize(10, 30);
    tip->SetMargins(4, c.marginY);
    tip->SetWindowText(text);
    const QFontMetrics metrics(tip->font());
    EXPECT_EQ(tip->width(), metrics.horizontalAdvance(QString::fromStdString(text)) + 8) << c.marginY;
    EXPECT_EQ(tip->height(), c.expectedHeight < 0 ? metrics.height() + 8 : c.expectedHeight) << c.marginY;
    EXPECT_EQ(tip->pos(), QPoint(100, 100));
    EXPECT_EQ(tip->GetWindowText(), text);
  }
}

// The owner is made active and the edit focused before the tip exists, so the later focus and
// active-window checks show that showing the tip took neither.
TEST(PopupText, ShowsAtOnceOrAfterItsDelayWithoutTakingTheFocus) {
  QWidget owner;
  auto* edit = new QLineEdit(&owner);
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  auto* tip = new ui::PopupText;
  tip->Create(QPoint(50, 50), &owner, 1);
  tip->SetWindowText("Selected Histories");
  // A delay of 0 shows the tip at once: the next check runs without pumping events.
  tip->ShowDelayed(0);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(QApplication::activeWindow(), &owner);
  tip->Cancel();
  EXPECT_FALSE(tip->isVisible());
  // With a delay the tip stays hidden and a timer runs; pumping twice the delay lets it fire, and
  // firing stops the timer.
  tip->ShowDelayed(40);
  EXPECT_FALSE(tip->isVisible());
  EXPECT_TRUE(tip->IsTimerRunning());
  uitest::Pump(80);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_FALSE(tip->IsTimerRunning());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // Cancel also stops a pending show.
  tip->Cancel();
  tip->ShowDelayed(20);
  tip->Cancel();
  uitest::Pump(40);
  EXPECT_FALSE(tip->isVisible());
}

TEST(PopupText, ALeftAlignedFormatStartsTheTextAtTheLeftEdge) {
  // With no horizontal flag the result is AlignLeft, and with no vertical flag it is AlignTop.
  // DT_SINGLELINE adds no Qt flag, and DT_WORDBREAK becomes TextWordWrap.
  EXPECT_EQ(ui::QtTextFlags(draw::DT_VCENTER | draw::DT_SINGLELINE), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(ui::QtTextFlags(draw::DT_CENTER | draw::DT_VCENTER | draw::DT_SINGLELINE), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(ui::QtTextFlags(draw::DT_RIGHT | draw::DT_WORDBREAK), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap);
}

}  // namespace
