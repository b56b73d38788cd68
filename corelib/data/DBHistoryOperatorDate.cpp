/*
 * Keeps, beside each row's numeric value, what that row will write out: its day or, failing that,
 * a text. ReadRow and AddRowValue fill m_written one entry per row in step with the values, Reset
 * clears it, and WriteNext reads it at the shared read position.
 */
#include "DBHistoryOperatorDate.h"

#include <ctime>

#include "common/DBField.h"
#include "corelib/data/OperationCode.h"
#include "platform/db/TableDef.h"

DBHistoryOperatorDate::DBHistoryOperatorDate() : DBHistoryOperator(opDate, {}) {}

void DBHistoryOperatorDate::CreateOutField(dao::TableDef& table) {
  if (!OutputName().empty()) table.CreateField(OutputName(), dao::dbDate);
}

void DBHistoryOperatorDate::Reset() {
  DBHistoryOperator::Reset();
  // m_written must start empty with each history so that entry r stays row r.
  m_written.clear();
}

// A date goes out as its month/day/year text reads back: midnight of its
// day.  Years before 1000 have no four-digit text, and an invalid date
// none at all: those go out as the text.
DBHistoryOperatorDate::Written DBHistoryOperatorDate::WrittenOf(const dao::OleDate& date) const {
  Written written;
  std::tm fields{};
  // The day is rebuilt from year, month and day alone, which drops the time of day; a tm year
  // counts from 1900.
  if (date.GetAsTm(fields) && fields.tm_year + 1900 >= 1000) {
    written.isDay = true;
    written.day = dao::OleDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday).Value();
  } else {
    written.text = FormatDateUS(date);
  }
  return written;
}

void DBHistoryOperatorDate::ReadRow(bool taken) {
  const DBField& field = InputField();
  const dao::Variant value = field.Value();
  Written written;
  // A row that is not taken still gets an entry, keeping rows aligned; a value that is not a date
  // goes out as the field's text.
  if (value.GetType() == dao::Variant::vtDate) written = WrittenOf(value.AsDate());
  if (!written.isDay) written.text = static_cast<std::string>(field);
  m_written.push_back(std::move(written));
  Append(taken ? static_cast<double>(field) : kMissing);
}

void DBHistoryOperatorDate::AddRowValue(int row, double x) {
  if (!TakeSyntheticRow(row)) return;
  // x counts days from 1 January 1990: x = 31 gives 1 February 1990. Unlike the base class, 0 here
  // is a date, not "no value".
  const double oleDays = dao::OleDate(1990, 1, 1).Continuous() + x;
  m_written.push_back(WrittenOf(dao::OleDate(dao::OleDate::FromContinuous(oleDays))));
  Append(x);
}

void DBHistoryOperatorDate::WriteNext() {
  if (OutputName().empty()) return;
  if (ReadPosition() < static_cast<int>(m_written.size())) {
    const Written& written = m_written[ReadPosition()];
    // A day goes in as a date only into a Date/Time column; any other column gets its
    // month/day/year text.
    if (written.isDay && OutputField().Type() == dao::dbDate) {
      OutputField() = written.day;
    } else {
      // An empty text is no date: the column stays Null.
      const std::string text = Text(ReadPosition());
      if (!text.empty()) OutputField() = text.c_str();
    }
  }
  SkipNext();
}

std::string DBHistoryOperatorDate::Text(int index) const {
  if (index < 0 || index >= static_cast<int>(m_written.size())) return {};
  const Written& written = m_written[index];
  return written.isDay ? FormatDateUS(dao::OleDate(written.day)) : written.text;
}
