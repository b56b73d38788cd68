// The parts shared by the statistical reports: the time line and the
// heading, read back from the drawing.
#include "corelib/stat/ReportTools.h"

#include <gtest/gtest.h>

#include "plotlib/Vis2Column.h"
#include "plotlib/Vis2TextTable.h"
#include "plotlib/Vis2Tools.h"

namespace {

// Builds a time from local calendar fields; tm_isdst = -1 lets mktime choose daylight saving, so
// the hour stays as written in any season.
std::time_t Local(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

TEST(ReportTools, TimeTextIsTwelveHourWithEnglishNames) {
  const struct {
    std::time_t t;
    const char* text;
  } cases[] = {{Local(2026, 12, 15, 15, 7), "03:07 PM Tue.,  Dec. 15, 2026"},
               {Local(2027, 1, 3, 0, 30), "12:30 AM Sun.,  Jan. 03, 2027"},
               {Local(2026, 7, 1, 12, 0), "12:00 PM Wed.,  Jul. 01, 2026"}};
  // The cases cover 15:07 shown as 03 PM, the midnight hour as 12 AM and noon as 12 PM, with
  // zero-padded minutes and days and two spaces after the weekday.
  for (const auto& c : cases) EXPECT_EQ(report::TimeText(c.t), c.text);
}

TEST(ReportTools, StatisticalHeading) {
  Vis2Tools page;
  const report::StatTools t = report::RegisterStatTools(&page);
  // Registering the statistical tools adds seven fonts to the page.
  EXPECT_EQ(page.Fonts()->Size(), 7);
  EXPECT_EQ(page.GetPenIndex("Table Lines"), t.tableLines);
  EXPECT_EQ(page.GetColorIndex("Table Heading"), t.tableHeading);
  auto* column = new Vis2Column();
  page.Add(column);
  // Each heading line pairs a text with a flag; the flagged "sub" line is the one drawn in the
  // subtitle font.
  report::AddStatHeading(column, t, "Fleet A", {{"PHM Parameter Estimation"}, {"sub", true}}, "Pumps", "bearings", 300,
                         report::Box(" ", report::Extent(7000, 300), t.subTitles, 1 | 4));
  // In order: the group line, the software table, a blank line, the title, the subtitle, the
  // equipment line and the closing box passed in.
  ASSERT_EQ(column->GetCount(), 7);
  auto text = [&](int i) { return dynamic_cast<Vis2Text&>(*(*column)[i]); };
  // The group name gets a leading space and the heading background, at the box's full 7000 by 300
  // extent.
  EXPECT_EQ(text(0).GetText(), " Fleet A");
  EXPECT_EQ(text(0).Background(), t.tableHeading);
  EXPECT_EQ(text(0).Size(), draw::Size(7000, 300));
  auto& software = dynamic_cast<Vis2TextTable&>(*(*column)[1]);
  EXPECT_EQ(software.Cell(0, 0)->GetText(), report::kSoftwareTitle);
  // The software table's second row is half the page width, 3500, at a height of 240.
  EXPECT_EQ(software.Cell(1, 0)->Size(), draw::Size(3500, 240));
  EXPECT_EQ(text(2).GetText(), "");
  EXPECT_EQ(text(3).GetText(), "PHM Parameter Estimation");
  EXPECT_EQ(text(3).FontIndex(), t.reportTitle);
  EXPECT_EQ(text(4).FontIndex(), t.subTitles);
  // The equipment and part names are joined as "Pumps (bearings) ".
  EXPECT_EQ(text(5).GetText(), "Pumps (bearings) ");
  EXPECT_EQ(text(5).Format(), 9);
  EXPECT_EQ(text(6).GetText(), " ");
}
