// The calendar time of the program (days since 1990-01-01) as date texts.
#include <clocale>

#include "app/shell/CalendarTime.h"
#include "platform/sys/Prompter.h"

namespace {

TEST(CalendarTime, DaysBecomeDateTexts) {
  std::setlocale(LC_TIME, "C");  // the AM/PM designator of the C locale
  const struct {
    bool dateOnly;
    double days;
    const char* text;
  } cases[] = {
      {true, 0, "01/01/1990"},
      {false, 0.75, "01/01/1990 06:00:00 PM"},
      {false, 1.5, "01/02/1990 12:00:00 PM"},
      {true, -1, "12/31/1989"},
      {true, 59, "03/01/1990"},                 // past February of a common year
      {true, 3711, "02/29/2000"},               // 1990-1999: 3650 days and 2 leap days; then 59 days
      {false, 0.25 + 1.0 / 86400, "01/01/1990 06:00:01 AM"},
  };
  for (const auto& c : cases) EXPECT_EQ(CalendarDaysToText(c.dateOnly, c.days), c.text) << c.days;
}

TEST(CalendarTime, DateTextsBecomeDaysAndUnreadableTextIsRefused) {
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const struct {
    const char* text;
    double days;
  } cases[] = {{"01/02/1990 12:00:00 PM", 1.5}, {"1/1/1990", 0}, {"12/31/1989", -1}, {"2/29/2000", 3711}};
  for (const auto& c : cases) {
    const std::optional<double> days = TextToCalendarDays(c.text);
    ASSERT_TRUE(days.has_value()) << c.text;
    EXPECT_NEAR(*days, c.days, 1e-9) << c.text;
  }
  EXPECT_TRUE(prompter.shown().empty());
  for (const char* text : {"abc", "", "13/45/1990"}) {
    EXPECT_FALSE(TextToCalendarDays(text).has_value()) << text;
    EXPECT_EQ(prompter.last(), "'" + std::string(text) + "' is not a valid date.");
  }
}

}  // namespace
