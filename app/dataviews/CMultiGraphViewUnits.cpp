// What the multi-graph view shows before its graphs are built: the units
// or histories of its unit box with one condition each, the statement, the
// covariates and their warning limits and units of measure.
#include <strings.h>

#include <cmath>
#include <cstdlib>

#include <QComboBox>

#include "app/dataviews/CMultiGraphView.h"
#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"

namespace {

// Shows the database error text followed by the statement that was run, so the user sees which
// command failed.
void ShowCommandError(const dao::Exception& e, const std::string& sql) {
  sys::MessageBox(std::string(e.what()) + "\n\nCommand:\n" + sql, sys::MB_OK);
}

// A warning-limit text: empty is no limit; the text before any "[" is
// read as a number (0 when it is none).
double LimitValue(std::string text) {
  // An empty text yields HUGE_VAL, meaning no limit on that side. Otherwise everything from the
  // first "[" is dropped: "12.5 [mg]" becomes "12.5 " and reads as 12.5, while "  [mg]" leaves
  // only blanks and gives 0, as does text strtod cannot read.
  if (text.empty()) return HUGE_VAL;
  const std::size_t bracket = text.find('[');
  if (bracket != std::string::npos) text.erase(bracket);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  return std::strtod(text.c_str() + first, nullptr);
}

}  // namespace

// Without a CTLDataDoc, m_facade and m_db keep whatever they held before, which is null for a new
// view.
void CMultiGraphView::TakeDatabase() {
  if (auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument())) {
    m_facade = &doc->GetDataBase();
    m_db = m_facade->GetDaoDatabase();
  }
}

// Every unit gets one combo entry and no condition, so the graphs restrict the statement
// themselves. m_sql is stored before ReadCovariates runs because ReadCovariates reads the
// statement from it; the result of ReadCovariates is not passed on.
int CMultiGraphView::FillIdentCombo(const std::string& sql) {
  TakeDatabase();
  const std::string units = m_eventsPane ? "SELECT DISTINCT Ident FROM Histories ORDER BY Ident"
                                         : "SELECT DISTINCT Ident FROM Inspections ORDER BY Ident";
  try {
    dao::Recordset rs(*m_db);
    rs.Open(dao::dbOpenSnapshot, units, dao::dbReadOnly);
    m_units->clear();
    const DBField ident(&rs, "Ident");
    for (; !rs.IsEOF(); rs.MoveNext()) m_units->addItem(QString::fromStdString(static_cast<std::string>(ident)));
  } catch (const dao::Exception& e) {
    ShowCommandError(e, sql);
    return -3;
  }
  // The first unit becomes current; an empty list leaves the box with no selection and an empty
  // current unit.
  m_currentUnit = m_units->count() > 0 ? m_units->itemText(0).toStdString() : std::string();
  m_units->setCurrentIndex(m_units->count() > 0 ? 0 : -1);
  m_currentEntry = 0;
  m_conditions.clear();
  m_hasConditions = false;
  m_sql = sql;
  ReadCovariates();
  return 0;
}

// This switches the view to by-history mode, and every entry gets a condition. `failing` always
// holds the statement being run, so the error message shows the one that failed.
int CMultiGraphView::LoadAllIdents(const std::string& sql) {
  TakeDatabase();
  m_byHistory = true;
  m_conditions.clear();
  m_hasConditions = true;
  m_units->clear();
  std::string failing = "SELECT DISTINCT Ident From Histories ORDER BY Ident";
  try {
    std::vector<std::string> units;
    {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenSnapshot, failing, dao::dbReadOnly);
      const DBField ident(&rs, "Ident");
      for (; !rs.IsEOF(); rs.MoveNext()) units.push_back(ident);
    }
    for (const std::string& unit : units) {
      failing = "SELECT Date,WorkingAge,HN,Event FROM Histories WHERE Ident=" + dao::QuoteValue(unit) +
                " ORDER BY Date,WorkingAge,HN,Precedence ASC";
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenDynaset, failing, dao::dbReadOnly);
      // A unit whose query returns no rows gets a message and no entry.
      if (rs.IsEOF()) {
        sys::MessageBox("There is a record with a null Ident value in Events/Inspections table.", sys::MB_OK);
        continue;
      }
      const DBField hn(&rs, "HN"), date(&rs, "Date");
      // Each pass makes one entry for the history HN of the current record. The range starts at
      // the first record of that history with Event 'IN', or at its first record when it has none.
      // It ends at the last record matching the same search. FindLast on the history followed by
      // MoveNext then lands on the first record of the next history. For example, HN 2 gives the
      // entry "unit[2]".
      while (!rs.IsEOF()) {
        // HN is read as a number and truncated, so 2.0 gives "HN=2".
        const int n = static_cast<int>(static_cast<double>(hn));
        const std::string inHistory = "HN=" + std::to_string(n);
        std::string search = inHistory + " AND Event='IN'";
        if (!rs.FindFirst(search)) {
          search = inHistory;
          rs.FindFirst(search);
        }
        const std::string start = date;
        rs.FindLast(search);
        const std::string end = date;
        m_conditions.push_back("Ident=" + dao::QuoteValue(unit) + " AND Date BETWEEN #" + start + "# AND #" + end +
                               "# ");
        m_units->addItem(QString::fromStdString(unit + "[" + std::to_string(n) + "]"));
        rs.FindLast(inHistory);
        rs.MoveNext();
      }
    }
  } catch (const dao::Exception& e) {
    ShowCommandError(e, failing);
    // After a failure the statement is cleared and the entries made so far remain in the box.
    m_sql.clear();
    return -3;
  }
  // The current entry is reset, but the box's selection is not set here.
  m_currentEntry = 0;
  m_currentUnit = m_units->count() > 0 ? m_units->itemText(0).toStdString() : std::string();
  m_sql = sql;
  return 0;
}

// Units that fail the model check are erased from the caller's vector. A -3 or -2 return leaves
// the box holding only the units added before it.
int CMultiGraphView::SetIdentList(std::vector<std::string>& units, const char* modelName) {
  TakeDatabase();
  m_conditions.clear();
  m_hasConditions = true;
  m_units->clear();
  const std::string model = modelName != nullptr ? modelName : "";
  for (auto it = units.begin(); it != units.end();) {
    const std::string unit = *it;
    if (m_facade->LoadDecisionDataForUnit(unit, model, true) != TLDataBase0::DDB_DONE) {
      sys::MessageBox("The ident (" + unit + ") does not belong to any model.\nThe ident (" + unit +
                          ") will not appear in the combo box",
                      sys::MB_OK);
      it = units.erase(it);
      continue;
    }
    // The iterator moves on before the database work, so a caught exception still goes on to the
    // next unit.
    ++it;
    if (m_facade->GetInspectionsAttached().empty()) {
      unsigned char form = 0;
      if (!m_facade->InspectionsTableIsReady(form, true)) return -3;
    } else if (!m_facade->MultiToOne()) {
      return -2;
    }
    try {
      dao::Recordset rs(*m_db);
      // The recordset is ordered by Ident and Date, so FindLast finds the latest B event, and the
      // entry covers only the last history.
      rs.Open(dao::dbOpenDynaset, "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", dao::dbReadOnly);
      std::string condition;
      if (rs.FindLast("Ident = " + dao::QuoteValue(unit) + " AND Event = 'B'")) {
        condition = "Ident = " + dao::QuoteValue(unit) + " AND Date >= #" + DateValueToISO(rs.GetFieldValue("Date")) +
                    "# ";
      } else {
        sys::MessageBox(modelName != nullptr
                            ? "There is no beginning (B event) for ident '" + unit + "' in table 'Events' in model '" +
                                  model + "'."
                            : "There is no beginning (B event) for ident '" + unit + "' in table 'Events'.",
                        sys::MB_OK);
        condition = "Ident = " + dao::QuoteValue(unit) + " ";
      }
      m_units->addItem(QString::fromStdString(unit));
      m_conditions.push_back(condition);
    } catch (const dao::Exception& e) {
      // After a database error the unit gets no entry and no condition but stays in `units`. The
      // box and m_conditions are always appended together, so index i of the box matches
      // m_conditions[i].
      sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    } catch (const std::string& notADate) {
      // A B event without a date: the unit is shown from its first record.
      m_units->addItem(QString::fromStdString(unit));
      m_conditions.push_back("Ident = " + dao::QuoteValue(unit) + " ");
    }
  }
  // -1 when no unit is left.
  if (m_units->count() == 0) return -1;
  m_units->setCurrentIndex(0);
  m_currentEntry = 0;
  m_currentUnit = m_units->itemText(0).toStdString();
  ReadCovariates();
  return 0;
}

// With conditions, Load always goes back to entry 0 and its text, whatever entry was chosen
// before.
bool CMultiGraphView::Load(const char* sql) {
  if (sql != nullptr) m_sql = sql;
  if (m_hasConditions) m_currentEntry = 0;
  if (m_hasConditions && !m_conditions.empty()) m_currentUnit = m_units->itemText(0).toStdString();
  if (!BuildGraphs(m_currentUnit)) return false;
  // This check comes after the build, so an empty box returns false even when the graphs were
  // built.
  if (m_currentEntry < 0 || m_currentEntry >= m_units->count()) return false;
  m_units->setCurrentIndex(m_currentEntry);
  return true;
}

// For the conditions A and B the text gains "(A) OR (B) ". With conditions turned on but an empty
// list, nothing is appended.
void CMultiGraphView::AppendIdentCondition(std::string& text) const {
  if (!m_hasConditions) return;
  for (std::size_t i = 0; i < m_conditions.size(); ++i)
    text += "(" + m_conditions[i] + (i + 1 < m_conditions.size() ? ") OR " : ") ");
}

// It returns -3 when the statement cannot be opened and -4 when VarDescription cannot be opened as
// a table or a query. It returns -5 when the limits cannot be read, -6 when the MeasureUnit check
// fails and -7 when the units cannot be read. Without a stored statement, the facade's inspections
// statement is read instead.
int CMultiGraphView::ReadCovariates() {
  std::string sql = CurrentStatement();
  if (m_sql.empty()) sql = m_facade->GetInspectionsSQLString(0);
  m_covariates.clear();
  m_covariateBox->clear();
  try {
    dao::Recordset rs(*m_db);
    rs.Open(dao::dbOpenSnapshot, sql, dao::dbReadOnly);
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
      const DBField field(&rs, i);
      // Covariates keep the column order of the statement, and the box is filled in the same
      // order, so box index i is covariate i.
      if (field.IsNumeric() && field.Name() != "WorkingAge") m_covariates.push_back(field.Name());
    }
  } catch (const dao::Exception& e) {
    ShowCommandError(e, sql);
    return -3;
  }
  for (const std::string& name : m_covariates) m_covariateBox->addItem(QString::fromStdString(name));
  if (!m_covariates.empty()) m_covariateBox->setCurrentIndex(0);

  // VarDescription may be a table or a query.
  const auto fieldExists = [this](const std::string& name, bool& failed) {
    failed = false;
    try {
      dao::TableDef def(*m_db);
      def.Open("VarDescription");
      return TLDataBase0::CheckFieldExist(def, name, 0, true, nullptr);
    } catch (const dao::Exception&) {
    }
    try {
      dao::QueryDef query(*m_db);
      query.Open("VarDescription");
      return TLDataBase0::CheckFieldExist(query, name);
    } catch (const dao::Exception&) {
      failed = true;
      return false;
    }
  };
  bool failed = false;
  int limitFields = 0;
  while (fieldExists("WarnLimit" + std::to_string(limitFields + 1), failed)) ++limitFields;
  if (failed) return -4;

  m_limits.clear();
  if (limitFields > 0) {
    // There is one list per covariate. A covariate without a VarDescription row keeps an empty
    // list, and a second row for the same name appends its limits again.
    m_limits.assign(m_covariates.size(), {});
    try {
      std::string names;
      for (std::size_t i = 0; i < m_covariates.size(); ++i) names += (i ? "," : "") + dao::QuoteValue(m_covariates[i]);
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenSnapshot, "SELECT * FROM VarDescription WHERE VariableName In (" + names + ")",
              dao::dbReadOnly);
      const DBField variable(&rs, "VariableName");
      std::vector<DBField> limits;
      for (int k = 1; k <= limitFields; ++k) limits.emplace_back(&rs, "WarnLimit" + std::to_string(k));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const std::string name = variable;
        for (std::size_t i = 0; i < m_covariates.size(); ++i) {
          // Names are compared without regard to case, and the break sends each row only to the
          // first covariate that matches.
          if (strcasecmp(m_covariates[i].c_str(), name.c_str()) != 0) continue;
          for (const DBField& limit : limits) m_limits[i].push_back(LimitValue(limit));
          break;
        }
      }
    } catch (const dao::Exception&) {
      return -5;
    }
  }

  m_measureUnits.clear();
  const bool hasUnits = fieldExists("MeasureUnit", failed);
  if (failed) return -6;
  if (hasUnits) {
    try {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenDynaset, "SELECT * FROM VarDescription", dao::dbReadOnly);
      const DBField unit(&rs, "MeasureUnit");
      // A covariate without a row gets no unit, so that every unit stays
      // with its own covariate.
      for (const std::string& name : m_covariates)
        m_measureUnits.push_back(rs.FindFirst("VariableName=" + dao::QuoteValue(name)) ? static_cast<std::string>(unit)
                                                                                        : std::string());
      // m_ageUnit is only overwritten here, so without a WorkingAge row or a MeasureUnit field it
      // keeps its earlier value. Without that field m_measureUnits stays empty.
      if (rs.FindFirst("VariableName='WorkingAge'")) m_ageUnit = static_cast<std::string>(unit);
    } catch (const dao::Exception&) {
      return -7;
    }
  }
  return 0;
}
