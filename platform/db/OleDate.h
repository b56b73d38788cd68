#pragma once
// A date and time as an OLE Automation date: days since 30 December 1899
// 00:00, the time of day as the fraction.  Before that day the integer
// part counts days backwards while the fraction still counts the time
// forwards (-1.25 is 29 December 1899 06:00), so the numbers are not
// continuous there; Continuous() gives the continuous day count.
// Databases store dates as these numbers.

#include <ctime>
#include <string>

namespace dao {

class OleDate {
 public:
  enum Status { valid = 0, invalid = 1, null = 2 };

  // 30 December 1899 00:00, valid.
  OleDate() = default;
  // The date that the OLE number `value` stands for; invalid outside the
  // years 100 to 9999.
  explicit OleDate(double value);
  // The date from its calendar fields; invalid when a field is out of range
  // (month 1-12, day 1-last day of the month, hour 0-23, minute and second 0-59).
  OleDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static OleDate Null();
  // The current local date and time.
  static OleDate Now();
  // Reads a date text as Jet does (jet::ParseDateText): "m/d/yyyy",
  // "m/d/yy" (00-29 give 20xx), "yyyy-mm-dd", "15-Mar-2001", ..., each
  // optionally followed by "h:mm[:ss]" with an optional AM/PM.  An
  // unreadable text gives an invalid date.
  static OleDate Parse(const std::string& text);

  Status GetStatus() const { return m_status; }
  bool IsValid() const { return m_status == valid; }
  // The OLE number (0 when null or invalid).
  double Value() const { return m_status == valid ? m_value : 0.0; }

  // Calendar fields; each 0 (or -1) unless valid.  Seconds are rounded
  // to the nearest second first.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  // 1 = Sunday ... 7 = Saturday.
  int GetDayOfWeek() const;
  // 1 = 1 January.
  int GetDayOfYear() const;
  // The fields as a struct tm; false unless valid.
  bool GetAsTm(std::tm& out) const;

  // Formats with strftime rules: "" for a null date, "Invalid DateTime"
  // for an invalid one.
  std::string Format(const char* format) const;

  // The continuous day count since 30 December 1899 (29 December 1899
  // 06:00 gives -0.75).
  double Continuous() const { return ToContinuous(Value()); }
  static double ToContinuous(double oleValue);
  static double FromContinuous(double days);

 private:
  struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
  };
  bool Split(Fields& out) const;

  double m_value = 0.0;
  Status m_status = valid;
};

// Days from a to b, continuous across 30 December 1899.
inline double operator-(const OleDate& b, const OleDate& a) { return b.Continuous() - a.Continuous(); }
inline bool operator==(const OleDate& a, const OleDate& b) {
  return a.GetStatus() == b.GetStatus() && a.Value() == b.Value();
}

}  // namespace dao
