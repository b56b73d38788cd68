/*
 * Inspects an open modelling database and builds a text report of its table design problems,
 * keeping no change it makes. CheckTableDesign makes a DesignCheck whose Run calls FindLayout
 * first. FindLayout picks the layout, records the events name, the analysis sets and the
 * inspections form, and reports missing events and inspections tables. CheckEventsDescription and
 * CheckSets then read that state. Every problem is appended to m_problems as one newline-ended
 * line, and FirstLine, built after the checks, is put in front; a thrown std::exception stops the
 * remaining checks but keeps the lines already found.
 */
#include "app/shell/TableDesignCheck.h"

#include <optional>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"

namespace {

// How a name exists in the database: a table, a query, or neither.
enum class Kind { kMissing, kTable, kQuery };
enum class Layout { kStandard, kCombined, kMarginal };

// The forms of InspectionsTableIsReady.
constexpr unsigned char kRowWiseSummary = 0;
constexpr unsigned char kColumnWise = 255;

// kMissing also gives "table", so reports on an absent name read as a table.
const char* KindWord(Kind kind) { return kind == Kind::kQuery ? "query" : "table"; }

// Only these four numeric DAO types count; text, date and other columns are never covariates.
bool IsCovariateType(int type) {
  return type == dao::dbInteger || type == dao::dbLong || type == dao::dbSingle || type == dao::dbDouble;
}

// The tables of one analysis set.
struct Set {
  std::string varDescription;
  std::string covariatesOnEvent;
  std::string inspections;
};

class DesignCheck {
 public:
  explicit DesignCheck(TLDataBase0& db) : m_db(db), m_dao(*db.GetDaoDatabase()) {}

  // The order is needed: FindLayout fills m_layout, m_sets, m_eventsDescription, m_form and
  // m_inspectionsReady, which the later checks and FirstLine read.
  std::string Run() {
    // The conversion of row-wise inspections, and the input-variable
    // script stored when the database has none, are undone at the end.
    TableBuildTransaction undone(m_dao);
    try {
      FindLayout();
      CheckEventsDescription();
      CheckSets();
      if (m_layout == Layout::kMarginal)
        for (const char* table : {"EventToModel", "IdentToModel", "VarToModel"})
          if (!m_db.ExistsTable(table)) Add(sys::strprintf("The %s table does not exist.\n", table));
    } catch (const std::exception& e) {
      // Whatever could not be read ends the checks; the report says so.
      Add(sys::strprintf("The check could not go on:\n%s\n", e.what()));
    }
    // FirstLine is called after the checks because the layout and the set count are only known
    // then.
    return FirstLine() + (m_problems.empty() ? std::string("No Talvo DataBase design error found.") : m_problems);
  }

 private:
  // A table is tried before a query, so a name that is both is classed as a table.
  Kind Classify(const std::string& name) {
    if (m_db.ExistsTable(name)) return Kind::kTable;
    if (m_db.ExistsQuery(name)) return Kind::kQuery;
    return Kind::kMissing;
  }

  void Add(const std::string& line) { m_problems += line; }
  void Missing(const std::string& name) { Add(sys::strprintf("The %s table does not exist.\n", name.c_str())); }

  // Adds a line for each of `fields` that the table or query lacks; true
  // when it has them all.
  bool RequireFields(const std::string& name, Kind kind, std::initializer_list<const char*> fields) {
    // When the fields cannot be read, `present` is empty and every requested field is reported
    // missing.
    const auto present = TableOrQueryFields(m_dao, name);
    bool all = true;
    for (const char* field : fields)
      if (!present || !HasField(*present, field)) {
        Add(sys::strprintf("There is no %s field in %s %s.\n", field, name.c_str(), KindWord(kind)));
        all = false;
      }
    return all;
  }

  // The events table or query must have the fields that every history
  // record carries.
  void CheckEventsFields(const char* name) {
    RequireFields(name, m_eventsKind, {"Ident", "Date", "WorkingAge", "Event"});
  }

  // The marginal layout wins whenever Events_MA exists, as a table or a query. Combined needs both
  // Events and Inspections_A_1. Anything else, including a database with no Events at all, is
  // checked as standard.
  void FindLayout() {
    m_eventsKind = Classify("Events_MA");
    if (m_eventsKind != Kind::kMissing) {
      m_layout = Layout::kMarginal;
      m_eventsName = "Events_MA";
      CheckEventsFields("Events_MA");
      m_sets.push_back({"VarDescription_MA", "CovariatesOnEvent_MA", "Inspections_MA"});
      m_eventsDescription = "EventsDescription_MA";
      m_inspectionsKind = Classify("Inspections_MA");
      // Only reported here; CheckSets skips this set's covariate checks when the table is absent.
      if (m_inspectionsKind == Kind::kMissing) Add("The Inspections_MA table does not exist.\n");
      return;
    }
    m_eventsKind = Classify("Events");
    if (m_eventsKind == Kind::kMissing) Add("The Events table does not exist.\n");
    else CheckEventsFields("Events");
    // Without Events the combined layout is never chosen, even if Inspections_A_1 exists.
    m_inspectionsKind = m_eventsKind != Kind::kMissing ? Classify("Inspections_A_1") : Kind::kMissing;
    if (m_inspectionsKind != Kind::kMissing) {
      m_layout = Layout::kCombined;
      m_eventsName = "Events and Inspectins_A_1";
      // A gap ends the count: the sets are 1 to the last number found.
      for (int n = 1; Classify(sys::strprintf("Inspections_A_%d", n)) != Kind::kMissing; ++n)
        m_sets.push_back({sys::strprintf("VarDescription_A_%d", n), sys::strprintf("CovariatesOnEvent_A_%d", n),
                          sys::strprintf("Inspections_A_%d", n)});
      // The combined sets use numbered description tables, but the plain VarDescription table must
      // exist as well.
      if (!m_db.ExistsTable("VarDescription")) Missing("VarDescription");
      return;
    }
    m_eventsName = "Events";
    m_sets.push_back({"VarDescription", "CovariatesOnEvent", "Inspections"});
    // m_form is read after this call, so the call is expected to leave the inspections form there;
    // m_form starts as kColumnWise.
    if (!m_db.InspectionsTableIsReady(m_form, false)) {
      Add("The Inspections table does not exist.\n");
      m_inspectionsReady = false;
      return;
    }
    // Column-wise inspections are the only case where m_inspectionsReady can become false through
    // a missing key field; CheckSets then stops before listing covariates.
    if (m_form == kColumnWise) {
      // The key fields, as the inspections of the other layouts have them;
      // without them the covariates cannot be listed.
      m_inspectionsReady = RequireFields("Inspections", Classify("Inspections"), {"Ident", "Date", "WorkingAge"});
      return;
    }
    // The summary form needs InspectionsSummary_RW as well; both row-wise forms need
    // Inspections_RW. Any form other than 0 or 255 gets only the Inspections_RW check.
    if (m_form == kRowWiseSummary)
      RequireFields("InspectionsSummary_RW", Kind::kTable, {"Ident", "InspDate", "WorkingAge"});
    RequireFields("Inspections_RW", Kind::kTable, {"Ident", "InspDate", "CovarName", "CovarValue"});
  }

  // Runs even when no events table exists; the name is EventsDescription unless FindLayout chose
  // the marginal layout.
  void CheckEventsDescription() {
    const std::string& name = m_eventsDescription;
    const Kind kind = Classify(name);
    if (kind == Kind::kMissing) Missing(name);
    else RequireFields(name, kind, {"Precedence"});
  }

  void CheckSets() {
    for (const Set& set : m_sets) {
      const Kind varKind = Classify(set.varDescription);
      const Kind coeKind = Classify(set.covariatesOnEvent);
      // Both description tables are reported before the set is skipped, so two missing tables give
      // two lines.
      if (varKind == Kind::kMissing) Missing(set.varDescription);
      if (coeKind == Kind::kMissing) Missing(set.covariatesOnEvent);
      if (varKind == Kind::kMissing || coeKind == Kind::kMissing) continue;
      std::vector<std::string> covariates;
      if (m_layout == Layout::kStandard) {
        // A break, not a continue: the standard layout has a single set, so this ends the
        // covariate checks.
        if (!m_inspectionsReady) break;
        std::optional<std::vector<std::string>> names = StandardCovariates();
        if (!names) break;
        covariates = std::move(*names);
      } else {
        const Kind kind = Classify(set.inspections);
        // A missing marginal inspections table has been reported already;
        // a missing combined set ends the count, so it cannot occur here.
        if (kind == Kind::kMissing) continue;
        // A combined set kept as a query is reported, yet its fields and covariates are still
        // checked.
        if (m_layout == Layout::kCombined && kind == Kind::kQuery)
          Add(sys::strprintf("The %s table is stored as a query.\n", set.inspections.c_str()));
        RequireFields(set.inspections, kind, {"Ident", "Date", "WorkingAge"});
        // When the inspections fields cannot be read this list is empty, and the two checks below
        // report nothing for the set.
        covariates = ColumnCovariates(set.inspections);
      }
      CheckDescribed(set, varKind, covariates);
      CheckOnEvents(set, coeKind, covariates);
    }
  }

  // The covariates of the model's inspection records (with the input
  // variables); row-wise inspections are converted first.  Nothing when
  // they cannot be made ready (the data layer has said why).
  std::optional<std::vector<std::string>> StandardCovariates() {
    // With true the data layer converts row-wise inspections; the TableBuildTransaction in Run
    // undoes that conversion.
    if (!m_db.InspectionsTableIsReady(m_form, true)) return std::nullopt;
    std::vector<std::string> names;
    try {
      m_db.GetCovariates(names, 0);
    } catch (const dao::Exception& e) {
      Add(sys::strprintf("Can't read the covariates of the Inspections table.\n%s\n", e.text()));
      return std::nullopt;
    }
    return names;
  }

  // The numeric columns of an inspections table or query, but counters,
  // WorkingAge and SampleId.
  std::vector<std::string> ColumnCovariates(const std::string& table) {
    std::vector<std::string> names;
    const auto fields = TableOrQueryFields(m_dao, table);
    if (!fields) return names;
    for (const dao::FieldInfo& f : *fields)
      if (IsCovariateType(f.type) && !(f.attributes & dao::dbAutoIncrField) && !SameText(f.name, "WorkingAge") &&
          !SameText(f.name, "SampleId"))
        names.push_back(f.name);
    return names;
  }

  void CheckDescribed(const Set& set, Kind kind, const std::vector<std::string>& covariates) {
    // A table is read through its VariableName column with WorkingAge left out; a query is opened
    // whole with SELECT *.
    const std::string source = kind == Kind::kTable ? "SELECT VariableName FROM " + dao::BracketName(set.varDescription) +
                                                          " WHERE VariableName <> 'WorkingAge'"
                                                    : dao::BracketName(set.varDescription);
    try {
      // A snapshot is opened once and searched with FindFirst for each covariate, so each missing
      // name gives one line.
      auto rs = m_dao.OpenRecordset(kind == Kind::kTable ? source : "SELECT * FROM " + source, dao::dbOpenSnapshot);
      for (const std::string& covariate : covariates)
        if (!rs->FindFirst("VariableName = " + dao::QuoteValue(covariate)))
          Add(sys::strprintf("The covariate \"%s\" that appears in %s table does not appear in %s table.\n",
                             covariate.c_str(), set.inspections.c_str(), set.varDescription.c_str()));
    } catch (const dao::Exception& e) {
      // A failure while opening or searching gives one line, and the remaining covariates of this
      // set go unchecked.
      Add(sys::strprintf("Can't open %s table/qurey.\n%s\n", set.varDescription.c_str(), e.text()));
    }
  }

  void CheckOnEvents(const Set& set, Kind kind, const std::vector<std::string>& covariates) {
    const auto fields = TableOrQueryFields(m_dao, set.covariatesOnEvent);
    // The table message brackets the field name; the query message shows it bare.
    const char* format = kind == Kind::kTable
                             ? "The field [%s] that appears in %s table does not appear in %s table.\n"
                             : "The field %s that appears in %s query does not appear in %s table.\n";
    for (const std::string& covariate : covariates)
      if (!fields || !HasField(*fields, covariate))
        Add(sys::strprintf(format, covariate.c_str(), set.inspections.c_str(), set.covariatesOnEvent.c_str()));
  }

  std::string FirstLine() const {
    // With no events table the line names the Standard layout, whatever FindLayout went on to
    // check.
    if (m_eventsKind == Kind::kMissing)
      return "Due to the absence of any type of Events table, TALVO assums that this database is for Standard "
             "Analysis.\n";
    const char* layout = m_layout == Layout::kMarginal   ? "Marginal"
                         : m_layout == Layout::kCombined ? "Combined"
                                                         : "Standard";
    std::string line = sys::strprintf("Due to the existence of %s %s, TALVO assums that this database is for %s Analysis.\n",
                                      m_eventsName.c_str(), KindWord(m_eventsKind), layout);
    // Only the combined layout gives the set count; for example Inspections_A_1 and _A_2 present
    // with _A_3 absent gives 2.
    if (m_layout == Layout::kCombined)
      line += sys::strprintf("Number of Analyses considered is %d\n", static_cast<int>(m_sets.size()));
    return line;
  }

  TLDataBase0& m_db;
  dao::Database& m_dao;
  Layout m_layout = Layout::kStandard;
  Kind m_eventsKind = Kind::kMissing;
  Kind m_inspectionsKind = Kind::kMissing;
  std::string m_eventsName;
  std::string m_eventsDescription = "EventsDescription";
  unsigned char m_form = kColumnWise;
  bool m_inspectionsReady = true;
  std::vector<Set> m_sets;
  std::string m_problems;
};

}  // namespace

// A new DesignCheck per call, so no state carries over from one report to the next.
std::string CheckTableDesign(TLDataBase0& db) { return DesignCheck(db).Run(); }
