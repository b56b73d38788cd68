// Writing a working file from an input table.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "corelib/data/AInTable.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/Progress.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// Map entries: bits 0-7 the input column, bits 8-15 the derivation mark.
int MapColumn(int entry) { return entry & 0xFF; }
// Example: entry 0x0605 reads input column 5 with mark 6, which DecoratedName shows as Cum(...).
int MapMark(int entry) { return (entry >> 8) & 0xFF; }
constexpr int kCumulative = 6;
constexpr int kRate = 7;

// Gives the column name written to the working file. Marks other than 6 and 7, including 0, leave
// the input name unchanged.
std::string DecoratedName(const std::string& name, int entry) {
  switch (MapMark(entry)) {
    case kCumulative:
      return "Cum(" + name + ")";
    case kRate:
      return "Rate(" + name + ")";
    default:
      return name;
  }
}

bool IsText(int type) { return type == kFieldText || type == kFieldText8; }

// The text of a text column, "" for any other column.
const char* TextOf(const ATabField_tag& field) {
  // A text column whose pointer is null also reads as empty, so callers can always read its first
  // byte.
  return IsText(field.type) && field.value.text != nullptr ? field.value.text : "";
}

}  // namespace

BinaryTable::RecordKind BinaryTable::DecodeRecordType(const ATabField_tag& type, bool count) {
  const char* text = TextOf(type);
  switch (text[0]) {
    case 'I':
      return {kRecordOrdinary, false};
    case 'C':
      return {kRecordOrdinary, true};
    case 'M':
      return {kRecordNoInterval, false};
    case 'S':
      if (count && text[1] != '?') ++m_nES;
      return {kRecordSuspension, false};
    case 's':
      if (count && text[1] != '?') ++m_nTmpES;
      return {kRecordSuspension, false};
    case 'F':
      return {kRecordFailure, false};
    default:
      sys::MessageBox(sys::strprintf("Invalid record type, field \"%s\"", type.name.c_str()),
                      sys::MB_OK | sys::MB_ICONINFORMATION);
      return {};
  }
}

// An integer column gives its value as is. Text starting with Y or y gives 1, and N or n gives 0.
// Any other text shows a message and keeps previous, as does a column of any other type.
int BinaryTable::OilFlag(const ATabField_tag& column, int previous) {
  if (column.type == kFieldInteger) return column.value.integer;
  if (!IsText(column.type)) return previous;
  const char c = TextOf(column)[0];
  if (c == 'N' || c == 'n') return 0;
  if (c == 'Y' || c == 'y') return 1;
  sys::MessageBox(sys::strprintf("Invalid oil change indicator, field \"%s\"", column.name.c_str()),
                  sys::MB_OK | sys::MB_ICONINFORMATION);
  return previous;
}

// Checks the map, then builds the column list. Positions 0 and 1 must name an existing input
// column, 2 and 3 may be -1, and each covariate up to covariateEnd must exist. An absent oil or
// unit column gets size 0, so it takes no bytes in the record.
bool BinaryTable::MapColumns(AInTable& input, const int* map, int covariateEnd, std::vector<Column>& columns) {
  const int fields = input.NFields();
  // The record type and the working age are required, whatever the count.
  for (int i = 0; i < std::max(covariateEnd, 2); ++i) {
    const int entry = i < covariateEnd ? map[i] : -1;
    const bool optional = i == 2 || i == 3;
    if (entry < 0 && optional) continue;
    // The mark bits are masked off before the check, so a decorated entry is checked by its input
    // column.
    if (entry < 0 || MapColumn(entry) >= fields) {
      sys::MessageBox(sys::strprintf("The input table has no column %d for column %d of the working file.",
                                     entry < 0 ? entry : MapColumn(entry), i),
                      sys::MB_OK | sys::MB_ICONSTOP);
      return false;
    }
  }
  columns = {{"Record Type", kFieldNumber, 8},
             {"Working Age", kFieldNumber, 8},
             {"Oil Change", kFieldNumber, covariateEnd > 2 && map[2] >= 0 ? 8 : 0},
             {"Unit Id", kFieldNumber, covariateEnd > 3 && map[3] >= 0 ? input[MapColumn(map[3])].size + 1 : 0}};
  for (int i = 4; i < covariateEnd; ++i) {
    const ATabField_tag& field = input[MapColumn(map[i])];
    // Widths: a date takes 12 (the double and the 4-byte extra), text its size plus 1, an integer
    // 4, anything else 8.
    int size = 8;
    if (field.type == kFieldDate) size = 12;
    if (IsText(field.type)) size = field.size + 1;
    if (field.type == kFieldInteger) size = 4;
    columns.push_back({DecoratedName(field.name, map[i]), field.type, size});
  }
  return true;
}

// Zero-fills the column's width, then writes by the column's type, never past that width. Text
// keeps at most size - 1 bytes: "ABCDEFG" in a 5-byte column is stored as "ABCD" and a NUL. An
// integer column converts a non-integer field's Number() with static_cast, dropping any fraction.
void BinaryTable::EncodeValue(char* at, const Column& column, const ATabField_tag& field) {
  const size_t size = static_cast<size_t>(column.size);
  std::memset(at, 0, size);
  switch (column.type) {
    case kFieldText:
    case kFieldText8:
      // The text and NULs to the column's end; the last byte stays NUL.
      if (size > 0) std::memcpy(at, TextOf(field), strnlen(TextOf(field), size - 1));
      break;
    case kFieldInteger: {
      const std::int32_t v =
          field.type == kFieldInteger ? field.value.integer : static_cast<std::int32_t>(field.Number());
      std::memcpy(at, &v, std::min(size, sizeof v));
      break;
    }
    case kFieldDate:
      std::memcpy(at, &field.value.number, std::min(size, sizeof(double)));
      if (size > sizeof(double))
        std::memcpy(at + sizeof(double), &field.extra, std::min(size - sizeof(double), sizeof(std::int32_t)));
      break;
    default:
      std::memcpy(at, &field.value.number, std::min(size, sizeof(double)));
      break;
  }
}

// Lets a bare number go through EncodeValue, so it gets the same width handling and zero fill as
// an input value.
void BinaryTable::EncodeNumber(char* at, const Column& column, double value) {
  ATabField_tag field;
  field.value.number = value;
  EncodeValue(at, column, field);
}

// Writes one record by the column widths of w: first code, age and oil as numbers, where a zero
// width writes nothing. Next comes the unit text, or "DUM" when unit is null, cut to width - 1.
// Then the values go into columns 4 onward, so values must not hold more entries than there are
// covariate columns. Returns what w.Write() returns.
int BinaryTable::WriteValues(Writer& w, double code, double age, double oil, const char* unit,
                             std::span<const double> values) {
  char* at = w.record.data();
  const double fixed[] = {code, age, oil};
  for (int i = 0; i < 3; ++i) {
    EncodeNumber(at, w.columns[i], fixed[i]);
    at += w.columns[i].size;
  }
  const size_t unitSize = static_cast<size_t>(w.columns[3].size);
  std::memset(at, 0, unitSize);
  if (unitSize > 0) {
    const char* text = unit != nullptr ? unit : "DUM";
    std::memcpy(at, text, strnlen(text, unitSize - 1));
  }
  at += unitSize;
  for (size_t i = 0; i < values.size(); ++i) {
    EncodeNumber(at, w.columns[4 + i], values[i]);
    at += w.columns[4 + i].size;
  }
  return w.Write();
}

int BinaryTable::ReportDroppedRecords(AInTable& input, Progress& progress) {
  // Starts at 1 for the record that crossed the error limit, then counts every record still
  // readable.
  long dropped = 1;
  while (input.ReadRecord(progress) == 0) ++dropped;
  sys::MessageBox(sys::strprintf("Reading input data stopped after %d errors:\r\n"
                                 "%ld records were not written to the working file.",
                                 input.NErrors(), dropped),
                  sys::MB_OK | sys::MB_ICONSTOP);
  return 0;
}

// Writes the working file from input, where map[i] names the input column for working column i.
// Position 0 is the record type, 1 the working age, 2 the oil change, 3 the unit, and 4 onward the
// covariates, up to the first negative entry or count. Without a covariate it hands over to
// CreateNoCovariates. Returns 1 on success, and 0 or Abandon's result on failure.
int BinaryTable::Create(const std::string& fileName, AInTable* input, const int* map, int count) {
  m_fileName = fileName;
  if (count <= 4 || map[4] < 0) return CreateNoCovariates(fileName, input, map, count);
  if (!input->Open(nullptr, 0)) return 0;
  int n = 4;
  while (n < count && map[n] >= 0) ++n;
  std::vector<Column> columns;
  if (!MapColumns(*input, map, n, columns) || !BeginFile(fileName, columns)) return 0;

  AInTable& in = *input;
  const ATabField_tag& type = in[MapColumn(map[0])];
  const ATabField_tag& workingAge = in[MapColumn(map[1])];
  const ATabField_tag* oilChange = map[2] >= 0 ? &in[MapColumn(map[2])] : nullptr;
  const ATabField_tag* unit = map[3] >= 0 ? &in[MapColumn(map[3])] : nullptr;
  // columns[3] is declared as a number, so this text column of the same width makes EncodeValue
  // copy the unit as text.
  const Column unitColumn{"", kFieldText, columns[3].size};

  m_lineCounter = 1;
  m_nES = m_nTmpES = 0;
  Progress progress("Reading input data");
  bool startsHistory = true;
  double previousAge = 0;
  int flag = 0;
  int result = 0;
  while ((result = in.ReadRecord(progress)) == 0) {
    ++m_lineCounter;
    if (in.NErrors() > kMaxInputErrors) {
      Abandon();
      return ReportDroppedRecords(in, progress);
    }
    const RecordKind kind = DecodeRecordType(type);
    if (kind.code < 0) continue;
    // A C record after the start of a history takes the age of the record before it; at a
    // history's start it uses its own age.
    const double age = kind.carried && !startsHistory ? previousAge : workingAge.Number();
    if (oilChange != nullptr) flag = OilFlag(*oilChange, flag) != 0;
    // The oil flag is read as 0 or 1 and is forced to 0 on a history's first record.
    if (startsHistory) flag = 0;

    // code, age, flag, unit bytes, covariates
    char* at = m_writer.record.data();
    const double code = kind.code;
    const double flagValue = flag ? 1.0 : 0.0;
    std::memcpy(at, &code, 8);
    std::memcpy(at + 8, &age, 8);
    at += 16;
    // The flag is written only when the oil column exists, matching that column's size of 0 in
    // columns otherwise.
    if (oilChange != nullptr) {
      std::memcpy(at, &flagValue, 8);
      at += 8;
    }
    if (unit != nullptr) {
      EncodeValue(at, unitColumn, *unit);
      at += unitColumn.size;
    }
    for (int i = 4; i < n; ++i) {
      EncodeValue(at, columns[i], in[MapColumn(map[i])]);
      at += columns[i].size;
    }
    DumpRecord(&in[0], in.NFields(), m_lineCounter, m_writer.record.data());
    m_writer.Write();
    // The second record of an oil change differs only in its code and flag.
    if (flag && !EndsHistory(kind.code)) {
      const double zero = 0.0;
      std::memcpy(m_writer.record.data(), &zero, 8);
      // Offset 16 holds the flag only when the oil column exists. Otherwise it belongs to the unit
      // or a covariate and is left as is.
      if (oilChange != nullptr) std::memcpy(m_writer.record.data() + 16, &zero, 8);
      m_writer.Write();
    }
    previousAge = age;
    // The next record starts a history when this one's code ends one.
    startsHistory = EndsHistory(kind.code);
  }
  // An input table that met an error closed itself: what was written is
  // only part of the data.
  if (result == 1 && !in.IsOpen()) return Abandon();
  // A failed EndFile also abandons the file.
  return EndFile() ? 1 : Abandon();
}

// Writes a file with fixed columns (oil 8 bytes, unit 1 byte) and no covariates. Each history gets
// two records: its start (code kRecordOrdinary, start age) and its end (end code, end age). Only
// map positions 0 and 1 are checked.
int BinaryTable::CreateNoCovariates(const std::string& fileName, AInTable* input, const int* map, int count) {
  m_fileName = fileName;
  if (!input->Open(nullptr, 0)) return 0;
  std::vector<Column> unused;
  // The built list is discarded; the call only checks that the record type and working age columns
  // exist.
  if (!MapColumns(*input, map, std::min(count, 2), unused)) return 0;
  const std::vector<Column> columns = {{"Record Type", kFieldNumber, 8},
                                       {"Working Age", kFieldNumber, 8},
                                       {"Oil Change", kFieldNumber, 8},
                                       {"Unit ID", kFieldNumber, 1}};
  if (!BeginFile(fileName, columns)) return 0;

  AInTable& in = *input;
  const ATabField_tag& type = in[MapColumn(map[0])];
  const ATabField_tag& workingAge = in[MapColumn(map[1])];
  m_lineCounter = 1;
  m_nES = m_nTmpES = 0;
  Progress progress("Reading input data");
  double startAge = 0;
  bool startsHistory = true;
  int result = 0;
  while ((result = in.ReadRecord(progress)) == 0) {
    ++m_lineCounter;
    if (in.NErrors() > kMaxInputErrors) {
      Abandon();
      return ReportDroppedRecords(in, progress);
    }
    const RecordKind kind = DecodeRecordType(type);
    if (kind.code < 0) continue;
    const double age = workingAge.Number();
    // A C record sets the start age from its own age and writes nothing.
    if (kind.carried) {
      startAge = age;
      startsHistory = false;
      continue;
    }
    if (!EndsHistory(kind.code)) {
      // An inspections table begins each history with a row at the
      // history's own start (a unit's B row at age 0); an event-mode table
      // delivers end records only.
      if (startsHistory) startAge = age;
      startsHistory = false;
      continue;
    }
    startsHistory = true;
    // Each history: (0, start age) and (its end code, its end age), oil
    // change 0 and the one NUL of "Unit ID".
    const double start[] = {kRecordOrdinary, startAge, 0, 0};
    const double end[] = {static_cast<double>(kind.code), age, 0, 0};
    WriteNumbers(start);
    WriteNumbers(end);
    // Example: rows I 0, I 100, F 250 write (ordinary, 0) and (F, 250). A following end-only F 300
    // writes (ordinary, 250) and (F, 300), because the start age stays at the last end until a
    // history's first non-end row resets it.
    startAge = age;
  }
  if (result == 1 && !in.IsOpen()) return Abandon();
  return EndFile() ? 1 : Abandon();
}
