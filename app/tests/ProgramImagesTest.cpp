// The program's pictures: every toolbar button, tree image, icon and the
// splash picture is drawn (none is missing or blank where it must not
// be), at the sizes the windows cut them at.
#include <algorithm>

#include <QImage>

#include "app/resources/ProgramImages.h"
#include "platform/ui/Resources.h"

namespace {

// Whether the part of `image` at `x` of `width` x height has a visible pixel.
bool Drawn(const QImage& image, int x, int width) {
  for (int px = x; px < x + width; ++px)
    for (int py = 0; py < image.height(); ++py)
      if (image.pixelColor(px, py).alpha() > 0) return true;
  return false;
}

TEST(ProgramPictures, ToolbarBitmapsHaveAPictureForEveryButton) {
  for (unsigned toolbar : {talvo::IDR_MAINFRAME, talvo::IDR_DECISIONTYPE}) {
    const ui::ToolBarResource* bar = ui::Resources::FindToolBar(toolbar);
    ASSERT_NE(bar, nullptr) << toolbar;
    const int buttons = static_cast<int>(std::count_if(bar->buttons.begin(), bar->buttons.end(), [](unsigned id) { return id != 0; }));
    const QImage strip = ui::Resources::LoadImage(toolbar);
    ASSERT_EQ(strip.size(), QSize(16 * buttons, 15)) << toolbar;
    for (int i = 0; i < buttons; ++i) EXPECT_TRUE(Drawn(strip, 16 * i, 16)) << toolbar << " button " << i;
  }
}

TEST(ProgramPictures, TreeImageListsHaveThirteenImagesWithTheUnusedOnesBlank) {
  const struct { unsigned id; int size; std::vector<int> blank; } strips[] = {
      {talvo::IDB_DATABASE_TREE, 16, {11}},
      {talvo::IDB_DECISION_TREE, 16, {5}},
      {talvo::IDB_DECISION_TREE_LARGE, 32, {5}},
  };
  for (const auto& s : strips) {
    const QImage strip = ui::Resources::LoadImage(s.id);
    ASSERT_EQ(strip.size(), QSize(s.size * talvo::kTreeImageCount, s.size)) << s.id;
    for (int i = 0; i < talvo::kTreeImageCount; ++i) {
      const bool blank = std::find(s.blank.begin(), s.blank.end(), i) != s.blank.end();
      EXPECT_EQ(Drawn(strip, s.size * i, s.size), !blank) << s.id << " image " << i;
    }
  }
}

TEST(ProgramPictures, IconsAndTheSplashAreDrawnApartFromTheBitmapsOfTheSameNumber) {
  for (unsigned icon : {talvo::IDI_EMPTY_BOX, talvo::IDI_MARKED_HISTORY, talvo::IDI_ARROW_LEFT, talvo::IDI_ARROW_UP,
                        talvo::IDI_NOT_AVAILABLE, talvo::IDI_TICKED_BOX, talvo::IDI_INTO_GROUP}) {
    const QImage image = ui::Resources::LoadIcon(icon);
    ASSERT_EQ(image.size(), QSize(16, 16)) << icon;
    EXPECT_TRUE(Drawn(image, 0, 16)) << icon;
  }
  // The empty and the ticked box differ only inside the box.
  EXPECT_NE(ui::Resources::LoadIcon(talvo::IDI_EMPTY_BOX), ui::Resources::LoadIcon(talvo::IDI_TICKED_BOX));
  EXPECT_EQ(ui::Resources::LoadIcon(talvo::IDR_MAINFRAME).size(), QSize(32, 32));
  EXPECT_EQ(ui::Resources::LoadImage(talvo::IDR_MAINFRAME).width(), 16 * 13);  // the toolbar, not the icon
  const QImage splash = ui::Resources::LoadImage(talvo::IDB_SPLASH);
  ASSERT_EQ(splash.size(), QSize(350, 249));
  EXPECT_EQ(splash.pixelColor(175, 10).alpha(), 255);  // it covers the whole dialog
}

}  // namespace
