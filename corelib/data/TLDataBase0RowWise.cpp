// Row-wise inspections (one reading per row) to the column-wise table
// Inspections (one row per inspection, one column per covariate).

#include "TLDataBase0.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/DataLayerUi.h"
#include "corelib/data/HistoryRowChecks.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/Progress.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"

namespace {

constexpr unsigned char kNoRowWiseSource = 255;

// Readings of one inspection lie within half a second of its date.
constexpr double kHalfSecond = 5.787037037037037e-6;

const char* const kCovariatesSql =
    "SELECT VariableName FROM VarDescription WHERE VariableName IN (SELECT CovarName FROM Inspections_RW) AND "
    "VariableName<>'WorkingAge' ORDER BY VariableName";

const char* SourceSql(unsigned char form) {
  switch (form) {
    case 1:
      return "SELECT DISTINCT Inspections_RW.Ident, Inspections_RW.InspDate, Inspections_RW.WorkingAge, "
             "Inspections_RW.CovarName, Inspections_RW.CovarValue FROM Inspections_RW WHERE Inspections_RW.CovarName "
             "IN ( SELECT VarDescription.VariableName FROM VarDescription WHERE "
             "VarDescription.VariableName<>'WorkingAge')  ORDER BY Inspections_RW.Ident, Inspections_RW.InspDate, "
             "Inspections_RW.WorkingAge, Inspections_RW.CovarName";
    case 2:
      return "SELECT DISTINCT Inspections_RW.SampleId, Inspections_RW.Ident, Inspections_RW.InspDate, "
             "Inspections_RW.WorkingAge, Inspections_RW.CovarName, Inspections_RW.CovarValue FROM Inspections_RW "
             "WHERE Inspections_RW.CovarName IN ( SELECT VarDescription.VariableName FROM VarDescription WHERE "
             "VarDescription.VariableName<>'WorkingAge')  ORDER BY Inspections_RW.SampleId,Inspections_RW.Ident, "
             "Inspections_RW.InspDate, Inspections_RW.WorkingAge, Inspections_RW.CovarName";
    default:
      return "SELECT DISTINCT InspectionsSummary_RW.Ident, InspectionsSummary_RW.InspDate, "
             "InspectionsSummary_RW.WorkingAge, Inspections_RW.CovarName, Inspections_RW.CovarValue FROM "
             "InspectionsSummary_RW, Inspections_RW WHERE InspectionsSummary_RW.Ident=Inspections_RW.Ident AND "
             "InspectionsSummary_RW.InspDate=Inspections_RW.InspDate AND Inspections_RW.CovarName IN ( SELECT "
             "VarDescription.VariableName FROM VarDescription WHERE VarDescription.VariableName<>'WorkingAge')  "
             "ORDER BY InspectionsSummary_RW.Ident, InspectionsSummary_RW.InspDate, "
             "InspectionsSummary_RW.WorkingAge, Inspections_RW.CovarName";
  }
}

std::vector<std::string> ReadCovariateNames(dao::Database& db) {
  std::vector<std::string> names;
  auto rs = db.OpenRecordset(kCovariatesSql, dao::dbOpenSnapshot);
  for (DBField name(rs.get(), "VariableName"); !rs->IsEOF(); rs->MoveNext()) names.push_back(name);
  return names;
}

// Writes the source rows, one reading each, into Inspections rows, one
// inspection each.
class RowWiseCopy {
 public:
  RowWiseCopy(dao::Recordset& source, dao::Recordset& target, unsigned char form,
              const std::vector<std::string>& covariates)
      : m_source(source), m_target(target), m_form(form), m_names(covariates) {
    m_in.ident.Define(&source, "Ident");
    m_in.date.Define(&source, "InspDate");
    m_in.workingAge.Define(&source, "WorkingAge");
    m_in.covarName.Define(&source, "CovarName");
    m_in.covarValue.Define(&source, "CovarValue", true);
    if (form == 2) m_in.sampleId.Define(&source, "SampleId");
    m_out.ident.Define(&target, "Ident");
    m_out.date.Define(&target, "Date");
    m_out.workingAge.Define(&target, "WorkingAge");
    if (form == 2) m_out.sampleId.Define(&target, "SampleId");
    for (const std::string& name : covariates) m_covariates.emplace_back(&target, name, true);
  }

  // Starts an Inspections row from the current source row.
  void StartRecord() {
    m_ident = static_cast<std::string>(m_in.ident);
    m_date = m_in.date;
    m_workingAge = m_in.workingAge;
    m_target.AddNew();
    m_out.ident = m_in.ident;
    m_out.date = m_in.date;
    m_out.workingAge = m_in.workingAge;
    if (m_form == 2) {
      m_sampleId = SampleId();
      m_out.sampleId = static_cast<double>(m_sampleId);
    }
    m_last = -1;
  }

  // Whether the current source row is a reading of the row being built.
  bool SameRecord() const {
    return SameText(static_cast<std::string>(m_in.ident), m_ident) &&
           std::fabs(static_cast<double>(m_in.date) - m_date) < kHalfSecond &&
           static_cast<double>(m_in.workingAge) == m_workingAge && (m_form != 2 || SampleId() == m_sampleId);
  }

  // Writes the reading of the current source row.  Columns are searched
  // from the one after the column written last, going round: the source
  // is ordered by covariate name, so the search usually moves on by one.
  // A column passed over keeps what it holds: missing when it has not
  // been read for this inspection, its reading when it has.  A reading
  // kept as text is not written but listed (TextReadings).
  void WriteReading() {
    const std::string name = m_in.covarName;
    const int n = static_cast<int>(m_names.size());
    for (int k = 0; k < n; ++k) {
      const int column = (m_last + 1 + k) % n;
      if (!SameText(m_names[column], name)) continue;
      if (const dao::Variant value = m_source.GetFieldValue(m_in.covarValue.Index()); IsTextInNumberColumn(value)) {
        m_textReadings.Add("Unit " + m_ident + ", " + m_source.GetFieldValue(m_in.date.Index()).AsString() + ", " +
                           name + ": the reading " + QuotedText(value.GetString()) + " is not a number.");
        return;
      }
      m_covariates[column] = static_cast<double>(m_in.covarValue);
      m_last = column;
      return;
    }
  }

  void StoreRecord() { m_target.Update(); }

  // The message about the readings kept as text; "" when there is none.
  std::string TextReadings() const {
    return m_textReadings.Text("The table Inspections can't be built from these rows of Inspections_RW:");
  }

 private:
  long SampleId() const { return static_cast<long>(static_cast<double>(m_in.sampleId)); }

  struct Fields {
    DBField ident, date, workingAge, sampleId, covarName, covarValue;
  };
  dao::Recordset& m_source;
  dao::Recordset& m_target;
  unsigned char m_form;
  const std::vector<std::string>& m_names;
  Fields m_in, m_out;
  std::vector<DBField> m_covariates;
  std::string m_ident;
  double m_date = 0, m_workingAge = 0;
  long m_sampleId = 0;
  int m_last = -1;
  ListedLines m_textReadings;
};

}  // namespace

bool TLDataBase0::InspectionsTableIsReady(unsigned char& form, bool convert) {
  dao::Database& db = *GetDaoDatabase();
  form = 0;
  bool found = false;
  if (const auto fields = TableOrQueryFields(db, "Inspections_RW")) {
    if (HasField(*fields, "WorkingAge")) form = HasField(*fields, "SampleId") ? 2 : 1;
    found = form != 0 || TableOrQueryFields(db, "InspectionsSummary_RW").has_value();
    found = found && TableOrQueryFields(db, "VarDescription").has_value();
  }
  if (!found) {
    form = kNoRowWiseSource;
    return ExistsTable("Inspections") || ExistsQuery("Inspections");
  }
  return convert ? RWtoCW(form) : true;
}

bool TLDataBase0::RWtoCW(unsigned char form) {
  dao::Database& db = *GetDaoDatabase();
  DataLayerWaitCursor wait;
  try {
    TableBuildTransaction build(db);
    DeleteTable("Inspections");
    Progress progress("Converting RW into CW");
    const std::vector<std::string> covariates = ReadCovariateNames(db);
    progress.SetPercent(5);
    CreateInspectionsTable(db, form == 2, covariates);
    progress.SetPercent(10);
    std::string refused;
    {
      progress.SetPercent(20);
      auto source = db.OpenRecordset(SourceSql(form), dao::dbOpenSnapshot);
      progress.SetPercent(60);
      auto target = db.OpenRecordset("Inspections", dao::dbOpenTable);
      RowWiseCopy copy(*source, *target, form, covariates);
      progress.SetPercent(80);
      if (!source->IsEOF()) {
        copy.StartRecord();
        progress.SetPercent(100);
        while (true) {
          ReportPosition(&progress, *source);
          copy.WriteReading();
          source->MoveNext();
          if (source->IsEOF()) break;
          if (copy.SameRecord()) continue;
          copy.StoreRecord();
          copy.StartRecord();
        }
        copy.StoreRecord();
      }
      refused = copy.TextReadings();
    }
    // A reading the table cannot take: Inspections stays as it was.
    if (!refused.empty()) {
      sys::MessageBox(refused);
      return false;
    }
    build.Commit();
  } catch (const dao::Exception& e) {
    ReportError(e);
    sys::MessageBox("Inspections table can't be constructed");
    return false;
  }
  PostTablesChanged();
  return true;
}
