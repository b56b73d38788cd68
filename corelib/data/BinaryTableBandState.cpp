// The band-state and filled-data working files.
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/AInTable.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/data/HyperIndex.h"
#include "corelib/data/Progress.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// A covariate value that was not read. The writers test for it by exact comparison, and grid
// points and blank marks carry it in every covariate column.
constexpr double kMissing = std::numeric_limits<double>::infinity();

bool IsText(int type) { return type == kFieldText || type == kFieldText8; }

// The value of a column read as a number (an integer column its integer).
double NumberOf(const ATabField_tag& field) {
  return field.type == kFieldInteger ? field.value.integer : field.value.number;
}

// The unit text of an input record, "" when its unit column is no text.
std::string UnitOf(const AInTable& input) {
  // Column 3 is the unit column of an input opened the way these writers expect it. A null text
  // also gives "".
  const ATabField_tag& unit = input[3];
  return IsText(unit.type) && unit.value.text != nullptr ? std::string(unit.value.text) : std::string();
}

// The writers here take inputs already opened in file column order, so entry i names input column
// i and carries no derivation mark.
std::vector<int> IdentityMap(int n) {
  std::vector<int> map(n);
  std::iota(map.begin(), map.end(), 0);
  return map;
}

}  // namespace

bool BinaryTable::CheckCovariateColumns(AInTable& input, Covar* covariates, int count) {
  // The input needs four leading columns plus one per covariate. With 3 covariates, 7 fields pass,
  // while 6 fields show the message listing the model's covariate names.
  if (input.NFields() - 4 == count) return true;
  std::string names;
  for (int i = 0; i < count; ++i) names += (i > 0 ? ", " : "") + covariates[i].Name();
  sys::MessageBox(sys::strprintf("The input table has %d number columns of covariates, the model %d covariates (%s).",
                                 input.NFields() - 4, count, names.c_str()),
                  sys::MB_OK | sys::MB_ICONSTOP);
  return false;
}

int BinaryTable::ReadRecordFromDao(Progress& progress, AInTable* input, BinaryColumns* out, const int* map,
                                   const int& oilColumn, double previousAge) {
  // The input returns -1 at its end and 1 on an input error. A record read after the error count
  // has passed kMaxInputErrors is also reported as an error.
  const int read = input->ReadRecord(progress);
  if (read == -1) return 4;
  if (read == 1) return 2;
  if (input->NErrors() > kMaxInputErrors) return 2;
  AInTable& in = *input;
  const RecordKind kind = DecodeRecordType(in[map[0] & 0xFF]);
  if (kind.code < 0) return 1;
  // A C record takes the age of the record before it. As the first record of a history there is no
  // earlier age, so it reads its own age column.
  out->age = kind.carried && !out->first ? previousAge : NumberOf(in[map[1] & 0xFF]);
  out->oilChange = oilColumn ? OilFlag(in[map[2] & 0xFF], out->oilChange) : 0;
  // The first record of a history always has oil-change flag 0, whatever its column holds.
  if (out->first) out->oilChange = 0;
  out->code = kind.code;
  for (int i = 0; i < out->count; ++i) out->values[i] = NumberOf(in[map[4 + i] & 0xFF]);
  return 0;
}

int BinaryTable::BuildFinalBinaryFile(TLDataBase0* db, const std::string& inspections, const std::string& events,
                                      double dt, unsigned M, Covar* covariates, int count,
                                      const HyperIndex* maintenance) {
  Close();
  std::remove(m_fileName.c_str());
  return CreateMD(db, inspections, events, dt, M, covariates, count, maintenance);
}

// Lays the records of each history on a grid of step dt from its first
// record: grid points carry missing covariates, every M-th grid step of a
// history writes the maintenance state's representative values, and a
// record is moved to the next grid point unless the record after it lies
// at or before that point.
int BinaryTable::CreateMD(AInTable& input, double dt, unsigned M, Covar* covariates, int count,
                          const HyperIndex* maintenance) {
  // Clearing the grid values first makes GridStep() report 0 after any failed run. They are set
  // again only once EndFile has succeeded.
  m_mdFile = 1;
  m_gridStep = 0;
  m_gridStepsPerMaintenance = 0;
  for (int i = 0; i < count; ++i) covariates[i].bandStateColumn = 4 + i;
  if (!CheckCovariateColumns(input, covariates, count)) return 0;
  // The negated test also rejects NaN. With a zero or negative step, T would never pass a record's
  // age in the catch-up loop or the grid-point branch below.
  if (!(dt > 0) || !std::isfinite(dt)) {
    sys::MessageBox(sys::strprintf("The time step of the band-state working file must be positive (it is %lg).", dt),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return 0;
  }
  const std::vector<int> map = IdentityMap(input.NFields());
  std::vector<Column> columns;
  if (!MapColumns(input, map.data(), input.NFields(), columns) || !BeginFile(m_fileName, columns)) return 0;

  // The values that maintenance restores, and the mark of a missing reading.
  std::vector<double> restored(count), missing(count, kMissing);
  for (int j = 0; j < count; ++j) {
    // Covariate j uses the band that maintenance's index array gives at depth j. Without
    // maintenance, or beyond its depth, it uses band 0.
    const int band = maintenance != nullptr && j < maintenance->Depth() ? maintenance->GetIndexArray()[j] : 0;
    restored[j] = covariates[j].BRep(band);
  }

  // Counting starts at 1, and every input record read adds one, including records of invalid type.
  m_lineCounter = 1;
  m_nES = m_nTmpES = 0;
  BinaryColumns a(count), b(count);
  Progress progress("Reading input data");
  const int oil = 1;
  int read = 0;
  while ((read = ReadRecordFromDao(progress, &input, &a, map.data(), oil, 0)) == 1) ++m_lineCounter;
  if (read == 2) {
    sys::MessageBox("Unkown error occures in reading input data", sys::MB_OK);
    return Abandon();
  }
  if (read == 4) {
    sys::MessageBox("No input data (empty table)", sys::MB_OK);
    return Abandon();
  }
  b.first = 0;
  ++m_lineCounter;

  // The two records swap roles by pointer. current is the record being placed; ahead is the record
  // after it, which decides whether current is carried to a grid point.
  BinaryColumns* current = &a;
  BinaryColumns* ahead = &b;
  // T is the next grid point of the history. k counts grid steps since the history's start or
  // since its last maintenance point.
  double T = 0;
  unsigned k = 0;
  double previousAge = 0;
  // observation means current is written at its own age. This holds for the first record, the
  // record after an end record, an end record, a record of the same age as its predecessor, and
  // the last record.
  bool readAhead = true, observation = true, atEnd = false, historyStart = false;
  const auto code = [](const BinaryColumns& r) { return static_cast<int>(r.code); };
  const auto write = [&](double c, double age, double flag, bool placeholder, std::span<const double> values) {
    const std::string unit = UnitOf(input);
    WriteValues(m_writer, c, age, flag, placeholder ? nullptr : unit.c_str(), values);
  };
  // A grid point of the catch-up or of a grid step: the maintenance state
  // every M-th step, else a gap.
  const auto maintenanceOrGap = [&](bool writeGap) {
    // Example with M = 3: the call at a history's start takes k from 0 to 1, and the next grid
    // points take it to 2 and then 3. The grid point at start + 3 dt therefore writes the restored
    // values and sets k back to 1.
    if (k == M) {
      write(0, T, current->oilChange, false, restored);
      k = 1;
    } else {
      if (writeGap) write(0, T, current->oilChange, false, missing);
      ++k;
    }
  };

  for (;;) {
    if (readAhead) {
      const int r = ReadRecordFromDao(progress, &input, ahead, map.data(), oil, previousAge);
      if (r == 1) {
        ++m_lineCounter;
        continue;
      }
      if (r == 2) {
        // Reported: the estimation must not run on part of the data.
        sys::MessageBox("Reading input data failed:\r\nthe band-state working file was not written.",
                        sys::MB_OK | sys::MB_ICONSTOP);
        return Abandon();
      }
      // At the end of the input, ahead becomes a blank record at current's age. current is then
      // written at its own age, with the grid caught up to it, and the loop ends after this pass.
      if (r == 4) {
        *ahead = BinaryColumns(count);
        ahead->first = 0;
        ahead->age = current->age;
        ahead->values = missing;
        atEnd = true;
        observation = true;
      } else {
        ++m_lineCounter;
      }
    }
    BinaryColumns& c = *current;
    BinaryColumns& n = *ahead;
    // With an infinite age, the grid-point branch would step T forever. A NaN age fails every
    // comparison below.
    if (!std::isfinite(c.age) || !std::isfinite(n.age)) {
      sys::MessageBox("An input record has no valid working age:\r\nthe band-state working file was not written.",
                      sys::MB_OK | sys::MB_ICONSTOP);
      return Abandon();
    }
    bool gridStep = false;
    bool observe = observation;
    bool catchUp = observation;
    if (!observation) {
      // Example with dt = 1 and T = 1: a record at 2.5 first writes placeholder grid points at 1
      // and 2 without reading on. At T = 3 it is written as age 3 if the next record lies after 3,
      // or at 2.5 if the next record lies at or before 3.
      if (c.age > T) {
        write(0, T, 0, true, missing);  // grid point
        previousAge = T;
        readAhead = false;
        gridStep = true;
      } else if (c.age == T) {
        write(c.code, c.age, c.oilChange, false, c.values);
        previousAge = T;
        readAhead = true;
        gridStep = true;
      } else if (n.age > T) {
        write(c.code, T, c.oilChange, false, c.values);  // carried to the grid point
        previousAge = T;
        readAhead = true;
        gridStep = true;
      } else {
        // No catch-up is needed here, because T already lies beyond current's age.
        observe = true;
        catchUp = atEnd;
      }
    }
    bool advance = false;
    if (observe) {
      // A record of code 10 is preceded by an ordinary record at its age, with every covariate
      // missing and the placeholder unit.
      if (code(c) == kRecordNoInterval) write(kRecordOrdinary, c.age, 0, true, missing);  // blank mark
      if (catchUp) {
        // The grid points up to the observation's age are written first: gaps carry missing
        // values, and every M-th point carries the restored values.
        for (; c.age > T; T += dt) maintenanceOrGap(true);
      }
      write(c.code, c.age, c.oilChange, false, c.values);
      // A history's first record restarts the grid at its own age with k = 0. The grid-step branch
      // then moves T on to age + dt.
      if (c.first) {
        c.first = 0;
        historyStart = true;
        k = 0;
        T = c.age;
      }
      previousAge = c.age;
      readAhead = true;
      observation = false;
      gridStep = historyStart;
      advance = !historyStart;
    }
    if (gridStep) {
      maintenanceOrGap(false);
      T += dt;
      historyStart = false;
      advance = readAhead;
    }
    if (advance) {
      // After an end record, an ordinary next record starts a new history. A following end record,
      // or a record of equal age, is written at its own age instead of on the grid.
      if (EndsHistory(code(c))) {
        if (code(n) == kRecordOrdinary) n.first = 1;
        observation = true;
      } else if (EndsHistory(code(n)) || n.age == c.age) {
        observation = true;
      }
      std::swap(current, ahead);
    }
    if (atEnd) break;
  }
  if (!EndFile()) return Abandon();
  m_gridStep = dt;
  m_gridStepsPerMaintenance = M;
  return 1;
}

int BinaryTable::CreateFillDataMD(const std::string& fileName, AInTable& input, Covar* covariates, int count,
                                  double meanInterval, double sdInterval, std::span<const double> startValues) {
  for (int i = 0; i < count; ++i) covariates[i].bandStateColumn = 4 + i;
  if (!CheckCovariateColumns(input, covariates, count)) return 0;
  const std::vector<int> map = IdentityMap(input.NFields());
  std::vector<Column> columns;
  if (!MapColumns(input, map.data(), input.NFields(), columns)) return 0;
  // A writer of its own leaves this table's file and m_writer untouched. The file belongs to the
  // caller, and abandon removes it.
  Writer w;
  if (!w.Begin(fileName, columns)) return 0;
  const auto abandon = [&] {
    if (w.IsOpen()) w.End();
    std::remove(fileName.c_str());
    return 0;
  };

  m_lineCounter = 1;
  m_nES = m_nTmpES = 0;
  Progress progress("Reading input data");
  // Example: a mean interval of 10 with deviation 2 gives 14. At a history end within 14 of the
  // last known value, that value is kept; further back, the covariate's mean is used.
  const double reach = meanInterval + 2 * sdInterval;
  // Per covariate: the last known time and value (A, B), the next known
  // time and value (C, D).
  std::vector<double> A(count, 0), B(count, 0), C(count, kMissing), D(count, kMissing);
  std::vector<double> own(count), out(count);
  // Towards the last known value, or the mean when that lies too far back.
  const auto endValue = [&](int j, double end) { return end - A[j] <= reach ? B[j] : covariates[j].mean; };
  // Linear from (A, B) to (C, D): with A = 10, B = 2, C = 20, D = 6, age 12 gives 2.8. When A is
  // not before C, the two values are averaged.
  const auto interpolate = [&](int j, double age) {
    const double w = A[j] >= C[j] ? 0.5 : (age - A[j]) / (C[j] - A[j]);
    return (1 - w) * B[j] + w * D[j];
  };
  bool startsHistory = true;
  double previousAge = 0;
  int flag = 0;
  int read = 0;
  while ((read = input.ReadRecord(progress)) == 0) {
    ++m_lineCounter;
    // The partial file is removed before the rest of the input is read and reported.
    if (input.NErrors() > kMaxInputErrors) {
      abandon();
      return ReportDroppedRecords(input, progress);
    }
    const RecordKind kind = DecodeRecordType(input[0]);
    if (kind.code < 0) continue;
    const double age = kind.carried && !startsHistory ? previousAge : NumberOf(input[1]);
    flag = OilFlag(input[2], flag) != 0;
    if (startsHistory) flag = 0;
    const std::string unit = UnitOf(input);
    for (int j = 0; j < count; ++j) own[j] = NumberOf(input[4 + j]);

    for (int j = 0; j < count; ++j) {
      // A known value opens a new window at this record, so the next missing value starts a new
      // look-ahead.
      if (own[j] != kMissing) {
        A[j] = age;
        B[j] = out[j] = own[j];
        C[j] = D[j] = kMissing;
      } else if (startsHistory) {
        A[j] = age;
        B[j] = out[j] = startValues[j];
        C[j] = D[j] = kMissing;
      } else if (EndsHistory(kind.code)) {
        C[j] = age;
        D[j] = endValue(j, age);
        out[j] = interpolate(j, age);
      } else {
        // Look ahead for the next known value of covariate j.
        long readAhead = 0;
        bool tooManyErrors = false;
        // Once D is known, later missing values of the window reuse it without reading ahead. With
        // the example above, a record at age 15 gets 4.
        while (D[j] == kMissing) {
          const int r = input.ReadRecord(progress);
          if (r == 1) return abandon();  // shown by the input table, which closed itself
          if (r == -1) {
            C[j] = NumberOf(input[1]);
            D[j] = endValue(j, C[j]);
            break;
          }
          // Every record read ahead is counted, invalid ones included, so that MoveBack is given
          // all of them.
          ++readAhead;
          if (input.NErrors() > kMaxInputErrors) {
            tooManyErrors = true;
            break;
          }
          // Suspensions are not counted here, because the outer loop decodes these records again.
          const RecordKind next = DecodeRecordType(input[0], false);
          if (next.code < 0) continue;
          C[j] = NumberOf(input[1]);
          // An end record closes the window with the end value. An ordinary record with the value
          // missing only moves C, so the look-ahead stops at the history's end.
          if (EndsHistory(next.code))
            D[j] = endValue(j, C[j]);
          else if (NumberOf(input[4 + j]) != kMissing)
            D[j] = NumberOf(input[4 + j]);
        }
        out[j] = interpolate(j, age);
        if (readAhead > 0 && !input.MoveBack(-readAhead)) {
          sys::MessageBox("Can't read input data again after looking ahead for a covariate value.",
                          sys::MB_OK | sys::MB_ICONSTOP);
          return abandon();
        }
        if (tooManyErrors) {
          abandon();
          return ReportDroppedRecords(input, progress);
        }
      }
    }
    WriteValues(w, kind.code, age, flag, unit.c_str(), out);
    // A record with the oil-change flag set, unless it ends its history, is followed by an
    // ordinary record of the same age and values with flag 0.
    if (flag && !EndsHistory(kind.code)) WriteValues(w, kRecordOrdinary, age, 0, unit.c_str(), out);
    previousAge = age;
    startsHistory = EndsHistory(kind.code);
  }
  // After an input error the input has shown its message and closed itself, and the partial file
  // is removed.
  if (read == 1 && !input.IsOpen()) return abandon();
  return w.End() ? 1 : abandon();
}
