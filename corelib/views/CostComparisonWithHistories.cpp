/*
 * Builds the report that compares the optimised policy with histories the user picks.
 * HistoryLabels lists every history as "unit[n]" for the exclusion dialog. Select turns the kept
 * labels into per-unit WHERE clauses and three matching lists of ident, history number and start
 * age. MakeSelectedHistories rebuilds the source table and copies the matching rows into
 * SelectedHistories. Run calls these in that order, then hands the table name and the three lists
 * to the decision model's ReportCostComparison and shows the resulting page in a report view.
 */
#include "corelib/views/CostComparisonWithHistories.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/ExceptionReport.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CSelectHistories.h"
#include "corelib/views/CVis2View.h"
#include "corelib/views/ModelDecisionDocument.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/Vis2Tools.h"

namespace costcomparison {

namespace {

constexpr const char* kTable = "SelectedHistories";
// Appended both to the SELECT that reads the source fields and to every INSERT, so rows enter
// SelectedHistories grouped by unit, then by date, age, history and precedence.
constexpr const char* kOrder = " ORDER BY Ident,Date,WorkingAge,HN,Precedence";

}  // namespace

// Units {"P1","P2"} with counts {2,-1} give "P1[1]", "P1[2]", "P2[0]", "P2[1]". A count of 0 gives
// only "[0]", and the cast truncates 2.9 to 2. When the two vectors differ in length, the extra
// entries of the longer one are ignored.
std::vector<std::string> HistoryLabels(const std::vector<std::string>& units, const std::vector<double>& counts) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < units.size() && i < counts.size(); ++i) {
    const int x = static_cast<int>(counts[i]);
    // A positive count starts at 1, anything else at 0, and both run up to the absolute value: x=3
    // gives 1..3, x=-2 gives 0..2.
    for (int n = x > 0 ? 1 : 0, last = std::abs(x); n <= last; ++n)
      labels.push_back(sys::strprintf("%s[%d]", units[i].c_str(), n));
  }
  return labels;
}

// A label is taken only when its keep flag is exactly 1 and it has a '['. Its unit is everything
// before the last '[', so a unit name may itself contain brackets.
Selection Select(const std::vector<std::string>& labels, const std::vector<unsigned char>& keep,
                 const std::vector<double>& minimumAges) {
  Selection s;
  std::string clause, unitOfClause;
  for (std::size_t i = 0; i < labels.size() && i < keep.size(); ++i) {
    if (keep[i] != 1) continue;
    const std::size_t bracket = labels[i].rfind('[');
    if (bracket == std::string::npos) continue;
    const std::string unit = labels[i].substr(0, bracket);
    // The number as the list wrote it; read back so that nothing else
    // reaches the statement.
    const std::string number = std::to_string(std::atoi(labels[i].c_str() + bracket + 1));
    s.idents.push_back(unit);
    s.historyNumbers.push_back(number);
    s.startAges.push_back(i < minimumAges.size() ? minimumAges[i] : 0.0);
    // Consecutive kept labels of one unit, compared without regard to case, extend the open
    // clause. P1[1], P1[2], P2[1] give " Ident=… AND HN IN (1, 2)" and " Ident=… AND HN IN (1)". A
    // unit that reappears after another unit starts a second clause.
    if (!clause.empty() && SameText(unit, unitOfClause)) {
      clause += ", " + number;
      continue;
    }
    // The open run is closed with ")" only when a different unit begins; the last run is closed
    // after the loop.
    if (!clause.empty()) s.clauses.push_back(clause + ")");
    clause = " Ident=" + dao::QuoteValue(unit) + " AND HN IN (" + number;
    unitOfClause = unit;
  }
  if (!clause.empty()) s.clauses.push_back(clause + ")");
  return s;
}

// Only model types 2 to 6 have an inspections table; any other type gives null, which Run reports
// as an unknown model type.
const char* InspectionsTable(unsigned char modelType) {
  switch (modelType) {
    case 2: return "C_Inspections";
    case 3: return "CM_Inspections";
    case 4:
    case 5:
    case 6: return "CMI_Inspections";
    default: return nullptr;
  }
}

bool MakeSelectedHistories(TLDataBase0& facade, unsigned char modelType, bool events, const std::string& source,
                           const std::vector<std::string>& fields, const std::vector<std::string>& clauses) {
  // The source is rebuilt before its fields are read. If that fails, a stop message names the
  // table and nothing else is touched.
  const bool rebuilt = events ? facade.CreateTableCEvents(modelType, true) : facade.CreateModelTables(modelType);
  if (!rebuilt) {
    sys::MessageBox(events ? std::string("C_Events table can't be created.")
                           : sys::strprintf("%s table can't be created.", source.c_str()),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
  dao::Database& db = *facade.GetDaoDatabase();
  std::vector<dao::FieldInfo> copied;
  try {
    auto rs = db.OpenRecordset("Select * FROM " + dao::BracketName(source) + kOrder, dao::dbOpenSnapshot);
    for (int i = 0; i < rs->GetFieldCount(); ++i) {
      const dao::FieldInfo f = rs->GetFieldInfo(i);
      // An empty `fields` copies every source column; otherwise names match without regard to
      // case, and a listed name the source lacks is simply not copied. Copied fields keep the
      // source's order.
      bool wanted = fields.empty();
      for (const std::string& name : fields) wanted = wanted || SameText(name, f.name);
      if (wanted) copied.push_back(dao::MakeFieldInfo(f.name, f.type, f.size));
    }
  } catch (const dao::Exception& e) {
    ReportError(e);
    return false;
  }
  // SelectedHistories is dropped and created anew on each call, with a Boolean "Selected" column
  // ahead of the copied fields.
  return BuildTables(db, [&] {
    facade.DeleteTable(kTable);
    dao::TableDef table(db);
    table.Create(kTable);
    table.CreateField("Selected", dao::dbBoolean, 1);
    std::string names;
    for (const dao::FieldInfo& f : copied) {
      table.CreateField(f);
      names += "," + dao::BracketName(f.name);
    }
    table.Append();
    // Each field added a leading comma to `names`: the INSERT column list keeps it after
    // "Selected", and the SELECT list drops the first one.
    const std::string columns = names.substr(1);
    // Each clause becomes one INSERT of rows with Selected 0; the UPDATE then sets all of them to
    // -1, which is true for a Jet Boolean.
    for (const std::string& clause : clauses)
      db.Execute(std::string("INSERT INTO ") + kTable + " (Selected" + names + ") Select 0," + columns + " FROM " +
                 dao::BracketName(source) + " WHERE" + clause + kOrder);
    db.Execute(std::string("UPDATE ") + kTable + " SET Selected=-1 WHERE Selected=0");
    return true;
  });
}

// Returns without a message when there is no database, the dialog is cancelled, no history is
// kept, or Optimized(decision) is false.
void Run(TALVOModel& model, bool proportionalHazards, const std::vector<std::string>& units,
         const std::vector<double>& counts) {
  TLDataBase0* db = model.GetDataBase();
  if (!db) return;
  const std::vector<std::string> labels = HistoryLabels(units, counts);
  // The dialog starts with every history kept from working age 0; Select reads these vectors after
  // the dialog closes.
  std::vector<double> ages(labels.size(), 0.0);
  std::vector<unsigned char> keep(labels.size(), 1);
  CSelectHistories dialog(labels, ages, keep);
  if (dialog.DoModal() != ui::IDOK) return;
  std::unique_ptr<ui::WaitCursor> wait;
  std::string source = "C_Events";
  std::vector<std::string> fields;
  // The wait cursor exists only on this path and lasts until Run returns. Without a stat model or
  // covariates, only the six key and event fields are copied from the inspections table.
  if (proportionalHazards) {
    wait = std::make_unique<ui::WaitCursor>();
    const char* table = InspectionsTable(model.GetModelType());
    if (!table) {
      sys::MessageBox("Unknown model type found.(1)");
      return;
    }
    source = table;
    const StatModel* stat = model.GetStatModel();
    if (!stat || stat->NCov() == 0) fields = {"Ident", "Date", "WorkingAge", "HN", "Precedence", "Event"};
  }
  const Selection selection = Select(labels, keep, ages);
  OptModel* decision = model.GetOptModel();
  if (selection.clauses.empty() || !Optimized(decision)) return;
  if (!MakeSelectedHistories(*db, model.GetModelType(), !proportionalHazards, source, fields, selection.clauses))
    return;
  // The comparison reads the table through the model's database.
  const BoundDecisionDocument bound(model);
  auto drawing = std::make_unique<Vis2Tools>();
  // `drawing` goes to the report as a raw pointer and is then handed to the view together with the
  // page, so it lives as long as the page. A null page ends the command without a window.
  std::unique_ptr<Vis2Tools> page = decision->ReportCostComparison(drawing.get(), kTable, selection.idents,
                                                                    selection.historyNumbers, selection.startAges);
  if (!page) return;
  std::vector<std::unique_ptr<Vis2Tools>> pages;
  pages.push_back(std::move(page));
  // The window title follows the decision model's strategy.
  const bool availability = decision->GetStrategy() == DMT_BASIC_AVAILABILITY;
  model.NameReportWindow(model.MakeVis2View(std::move(drawing), std::move(pages)),
                         availability ? "Availability Comparison" : "Cost Comparison");
}

}  // namespace costcomparison
