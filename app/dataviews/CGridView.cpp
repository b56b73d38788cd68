/*
 * Shows one database table or statement in an editable record-sheet grid and keeps it in step with
 * the document's other data views through SelectionHint. Open stores the database name and the
 * statement, narrowed by a row condition when one is given. SendStatement hands both to the grid
 * only once they and the initial update are all there. An optional unit box above the grid jumps
 * to a unit's first record. When the current row changes, the view announces its unit, age and
 * date, plus the event for DataCheck. When another view announces, HintCondition turns the hint
 * into a search condition for the grid's FindLast. The m_positioning counter is raised around
 * every move and broadcast the view makes itself, so the row changes and echoes these cause are
 * ignored. Heading clicks reorder the statement, and printing runs CDaoTablePrinter over a second
 * connection to the same database.
 */
#include "app/dataviews/CGridView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <QComboBox>

#include "app/dataviews/CDaoTablePrinter.h"
#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "corelib/data/ModelDocument.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/JetDate.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/PrintInfo.h"
#include "recsheet/RecSheetCtrl.h"

namespace {

// Height of the unit box; when the box exists, Place starts the grid this far down.
constexpr int kComboHeight = 24;
constexpr const char* kOrderBy = "ORDER BY";
constexpr const char* kSoftwareLine = "TALVO Software";
constexpr const char* kCantPrint = "Can't print table:\r\n";

// The unit of a DataCheck row that stands for no unit: it announces no event.
constexpr const char* kNoUnit = "00000";

// Names of tables and columns are compared through dao::SameName here, while IsOneOf below
// compares exactly, case included.
bool SameText(const std::string& a, const std::string& b) { return dao::SameName(a, b); }

// Exact match of name against the list; an empty list gives false.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Used only to find ORDER BY in any case; toupper keeps the length, so an index found in the copy
// holds in the original text.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Empty text, or text of blanks only, gives an empty string.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text without trailing blanks and semicolons.
std::string WithoutEnd(const std::string& text) {
  // "SELECT * FROM T ;" gives "SELECT * FROM T"; text of only blanks and semicolons gives an empty
  // string.
  const std::size_t last = text.find_last_not_of(" \t\r\n;");
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Where the statement's ORDER BY begins (any case); npos without one.
std::size_t OrderByAt(const std::string& sql) { return Upper(sql).find(kOrderBy); }

// Twenty significant digits with %g, so a literal put into a condition reads back as the same
// double; 350 prints as 350 and 12.5 as 12.5.
std::string Number(double value) { return sys::strprintf("%0.20g", value); }

// A column name as it stands in an ordering list: plain when it is a plain
// word, else in brackets.
std::string OrderName(const std::string& column) {
  // "WorkingAge" stays as it is; "Working Age" holds a blank and "2nd" starts with a digit, so
  // both go through dao::BracketName.
  const bool plain = !column.empty() && !std::isdigit(static_cast<unsigned char>(column[0])) &&
                     std::all_of(column.begin(), column.end(),
                                 [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
  return plain ? column : dao::BracketName(column);
}

// The column an ordering item names: its first word, without brackets.
std::string ItemColumn(const std::string& item) {
  std::string name = Trimmed(item);
  // "[Working Age] DESC" gives Working Age, an unclosed "[Foo" gives Foo, and "Date DESC" gives
  // Date.
  if (!name.empty() && name[0] == '[') {
    const std::size_t close = name.find(']');
    return name.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return name.substr(0, name.find_first_of(" \t\r\n"));
}

// The statement with its ordering list replaced by `list`; a statement
// without one gets it.
std::string WithOrder(const std::string& sql, const std::string& list) {
  const std::size_t order = OrderByAt(sql);
  // Everything after ORDER BY, a trailing semicolon included, is dropped and replaced by the new
  // list.
  if (order == std::string::npos) return WithoutEnd(sql) + " " + kOrderBy + " " + list;
  return sql.substr(0, order) + kOrderBy + " " + list;
}

}  // namespace

CGridView::CGridView() { EnableStandardPrinting(); }
CGridView::~CGridView() = default;

bool CGridView::OnCreate() {
  // The grid exists only from OnCreate on, which is why the other methods check m_grid for null.
  m_grid = new RecSheetCtrl(this);
  m_grid->setObjectName(QString::fromStdString(ui::ControlName(kGridId)));
  // The form stores none of the control's properties: it takes their
  // defaults, so the rows can be edited, added and deleted.
  m_grid->ReadProperties({});
  m_grid->SetEventSink(this);
  return true;
}

// ---- Statements

std::string CGridView::WithRowCondition(const std::string& sql, const std::string& condition) {
  // The condition goes before any ordering: "SELECT * FROM T;" with "Ident=1" gives "SELECT * FROM
  // T WHERE Ident=1", and "SELECT * FROM T ORDER BY Date;" gives "SELECT * FROM T WHERE Ident=1
  // ORDER BY Date;".
  const std::string where = "WHERE " + Trimmed(condition);
  const std::size_t order = OrderByAt(sql);
  if (order == std::string::npos) return WithoutEnd(sql) + " " + where;
  return WithoutEnd(sql.substr(0, order)) + " " + where + " " + sql.substr(order);
}

// Puts `column` first in the ordering list and keeps the direction it already had there. "ORDER BY
// Date, [Working Age] DESC" with Working Age gives "ORDER BY [Working Age] DESC,Date". A column
// not yet listed is put in front plain or in brackets, per OrderName.
std::string CGridView::OrderedFirstBy(const std::string& sql, const std::string& column) {
  const std::size_t order = OrderByAt(sql);
  std::vector<std::string> items;
  if (order != std::string::npos) {
    const std::string list = WithoutEnd(sql.substr(order + std::string(kOrderBy).size()));
    // Splits on commas. The test `from <= size` lets in the piece after the last comma, and empty
    // pieces, such as the one of an empty list, are skipped.
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t comma = std::min(list.find(',', from), list.size());
      if (std::string item = Trimmed(list.substr(from, comma - from)); !item.empty()) items.push_back(item);
      from = comma + 1;
    }
  }
  const auto found =
      std::find_if(items.begin(), items.end(), [&](const std::string& item) { return ItemColumn(item) == column; });
  std::string first = OrderName(column);
  if (found != items.end()) {
    first = *found;
    items.erase(found);
  }
  items.insert(items.begin(), first);
  std::string list;
  for (const std::string& item : items) list += (list.empty() ? "" : ",") + item;
  return WithOrder(sql, list);
}

void CGridView::Open(const std::string& dbName, const std::string& sql, const std::string& table, bool unitSelector,
                     const char* condition, const char* modelName) {
  m_dbName = dbName;
  m_sql = sql;
  m_table = table;
  // A condition opens the last-history mode, which titles the window by model and reruns the
  // statement on every hint.
  if (condition != nullptr) {
    m_sql = WithRowCondition(m_sql, condition);
    m_modelName = modelName != nullptr ? modelName : "";
    m_lastHistory = true;
  }
  // Before the initial update this only stores the statement; OnInitialUpdate sends it.
  SendStatement();
  if (unitSelector) {
    m_units = new QComboBox(this);
    m_units->setObjectName(QString::fromStdString(ui::ControlName(kUnitComboId)));
    m_units->show();
    FillUnits();
    // QComboBox emits activated only on a user's choice, so setting the index here or in
    // SelectUnit does not run OnUnitChosen.
    if (m_units->count() > 0) m_units->setCurrentIndex(0);
    connect(m_units, &QComboBox::activated, this, [this](int index) { OnUnitChosen(index); });
    Place();
  }
}

void CGridView::SendStatement() {
  // Waits until the initial update has run and a database, a statement and a grid exist; m_sent
  // lets it send once, and later statements go to SetSQL directly.
  if (!m_initialUpdateDone || m_sent || m_dbName.empty() || m_sql.empty() || m_grid == nullptr) return;
  m_grid->SetDBName(m_dbName);
  m_grid->SetSQL(m_sql);
  m_sent = true;
}

void CGridView::FillUnits() {
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (doc == nullptr) return;
  try {
    // The units come from the whole table, not just the rows of m_sql; a failing statement leaves
    // the box as filled so far, after its message.
    auto rs = doc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT DISTINCT Ident FROM " + dao::BracketName(m_table));
    const DBField ident(rs.get(), "Ident");
    for (; !rs->IsEOF(); rs->MoveNext()) m_units->addItem(QString::fromStdString(static_cast<std::string>(ident)));
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

void CGridView::SetTitleUnit(const std::string& unit) {
  ui::ChildFrame* frame = GetParentFrame();
  if (frame == nullptr) return;
  // The grid names its window from now on, not the document's title.
  frame->SetAddToTitle(false);
  if (m_lastHistory && !m_modelName.empty())
    frame->SetWindowText("Last History of " + unit + " of model (" + m_modelName + ")");
  else
    frame->SetWindowText(m_table + " (" + unit + ")");
}

void CGridView::OnInitialUpdate() {
  ui::View::OnInitialUpdate();
  m_initialUpdateDone = true;
  SendStatement();
  Place();
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (doc == nullptr || m_sql.empty()) return;
  std::string unit;
  try {
    auto rs = doc->GetDataBase().GetDaoDatabase()->OpenRecordset(m_sql);
    // A table without units is titled by its name and an empty unit.
    bool hasUnits = true;
    // GetFieldInfo throws for a missing column, which is how a table without Ident is told apart.
    try {
      rs->GetFieldInfo("Ident");
    } catch (const dao::Exception&) {
      hasUnits = false;
    }
    // The title names the first row's unit; a statement without rows gives an empty unit.
    if (hasUnits && !rs->IsEOF()) unit = static_cast<std::string>(DBField(rs.get(), "Ident"));
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  SetTitleUnit(unit);
}

void CGridView::resizeEvent(QResizeEvent* event) {
  ui::View::resizeEvent(event);
  Place();
}

void CGridView::Place() {
  const int top = m_units != nullptr ? kComboHeight : 0;
  if (m_units != nullptr) m_units->setGeometry(0, 0, std::min(width(), 150), kComboHeight);
  // The grid never shrinks below 50 by 50 pixels, even in a smaller window.
  if (m_grid != nullptr) m_grid->setGeometry(0, top, std::max(width(), 50), std::max(height() - top, 50));
}

// ---- Announcing the current row

bool CGridView::LookupColumns() {
  // A lookup leaves m_unitColumn at -1 or at a column index, so from then on the cached answer
  // stands without asking the grid again.
  if (m_unitColumn >= -1) return m_columnsKnown;
  // Not before the grid holds its statement's columns.
  if (m_grid == nullptr || !m_grid->IsLoaded()) return false;
  m_unitColumn = m_ageColumn = m_dateColumn = -1;
  const std::int16_t count = m_grid->GetFieldCount();
  for (std::int16_t i = 0; i < count; ++i) {
    const std::string name = m_grid->GetFieldName(i);
    if (name == "Ident") m_unitColumn = i;
    else if (name == "WorkingAge") m_ageColumn = i;
    else if (name == "Date") m_dateColumn = i;
  }
  // Date is optional, and without it hints carry no date; without Ident or WorkingAge, RowChanged
  // announces nothing and OnUpdate moves nothing.
  m_columnsKnown = m_unitColumn >= 0 && m_ageColumn >= 0;
  return m_columnsKnown;
}

void CGridView::Announce() {
  // While the broadcast runs, this view's OnUpdate and RowChanged return at once, so a view
  // answering with a hint of its own neither moves this grid nor starts another announcement.
  ++m_positioning;
  if (ui::Document* doc = GetDocument()) doc->UpdateAllViews(this, m_hint.AsHint());
  --m_positioning;
}

void CGridView::RowChanged(std::int32_t, std::int32_t) {
  if (m_positioning != 0 || !LookupColumns()) return;
  // The new-row line, or a row without a unit, announces nothing.
  try {
    m_hintUnit = m_grid->GetFieldValue(m_unitColumn);
  } catch (const dao::Exception&) {
    return;
  }
  // The hint's strings point into m_hintUnit, m_hintDate and m_hintEvent, which belong to the
  // view; each is assigned before its pointer is taken, so the pointers see the new text.
  m_hint.Init();
  m_hint.unit = m_hintUnit.c_str();
  try {
    m_hint.workingAge = std::atof(m_grid->GetFieldValue(m_ageColumn).c_str());
  } catch (const dao::Exception&) {
    // An unreadable age cell is sent as kNoAge rather than as an age.
    m_hint.workingAge = SelectionHint::kNoAge;
  }
  if (m_dateColumn >= 0) {
    try {
      m_hintDate = m_grid->GetFieldValue(m_dateColumn);
      m_hint.date = m_hintDate.c_str();
    } catch (const dao::Exception&) {
      m_hint.date = nullptr;
    }
  }
  // Only DataCheck rows carry an event, and a row of unit 00000 sends none.
  if (m_table == "DataCheck" && m_hintUnit != kNoUnit) {
    const std::int16_t count = m_grid->GetFieldCount();
    for (std::int16_t i = 0; i < count; ++i) {
      // The Event column is looked up by name on each row change, not cached like the others.
      if (m_grid->GetFieldName(i) != "Event") continue;
      try {
        m_hintEvent = m_grid->GetFieldValue(i);
        m_hint.event = m_hintEvent.c_str();
      } catch (const dao::Exception&) {
        m_hint.event = nullptr;
      }
      break;
    }
  }
  SetTitleUnit(m_hintUnit);
  Announce();
}

void CGridView::OnUnitChosen(int index) {
  if (m_grid == nullptr || m_units == nullptr || index < 0 || index >= m_units->count()) return;
  m_hintUnit = m_units->itemText(index).toStdString();
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (doc == nullptr) return;
  // Where a table keeps its dates, and whether its rows have ages.
  const bool summary = SameText(m_table, "inspectionssummary_rw");
  const bool inspectionsRw = SameText(m_table, "inspections_rw");
  const std::string dateColumn = summary || inspectionsRw ? "InspDate" : "Date";
  const bool hasAge = !inspectionsRw;
  const std::string unit = "Ident = " + dao::QuoteValue(m_hintUnit);
  double age = 0;
  std::string date;
  try {
    const std::string fields = hasAge ? "WorkingAge, " + dateColumn : dateColumn;
    // Ordering by date and then by age makes the first row the unit's earliest record.
    const std::string order = hasAge ? "Ident," + dateColumn + ",WorkingAge" : "Ident," + dateColumn;
    auto rs = doc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT " + fields + " FROM " +
                                                                 dao::BracketName(m_table) + " WHERE " + unit +
                                                                 " ORDER BY " + order);
    // A unit without rows leaves the grid, the hint and the title as they were.
    if (rs->IsEOF()) return;
    if (hasAge) age = DBField(rs.get(), "WorkingAge");
    date = static_cast<std::string>(DBField(rs.get(), dateColumn));
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  m_hintDate = date;
  m_hint.Init();
  m_hint.unit = m_hintUnit.c_str();
  m_hint.date = m_hintDate.empty() ? nullptr : m_hintDate.c_str();
  m_hint.workingAge = age;
  SetTitleUnit(m_hintUnit);
  // The grid goes to the unit's first record: the last row of its first
  // date up to its first age, else the first row of that date after it.
  const std::string onDate = m_hintDate.empty() ? "" : " AND " + dateColumn + "=#" + m_hintDate + "#";
  // Raised so that the row changes the searches cause announce nothing; Announce below then sends
  // the hint built here once.
  ++m_positioning;
  // Example: on the first date d with rows of ages 100, 100 and 150, the first age is 100 and
  // FindLast lands on the second 100 row. Inspections_RW has no ages, so its one search is the
  // last row of the first date, with no fallback.
  if (!Find(true, unit + onDate + (hasAge ? " AND WorkingAge<=" + Number(age) : "")) && hasAge)
    Find(false, unit + onDate + " AND WorkingAge>" + Number(age));
  Announce();
  --m_positioning;
}

// ---- Following the other views

CGridView::Sender CGridView::SenderOf(ui::View* sender) {
  // A sender of none of these three classes keeps Sender's default kind; only a grid sender's
  // table is recorded.
  Sender who;
  if (dynamic_cast<CEventsView*>(sender) != nullptr) {
    who.kind = Sender::kEventsView;
  } else if (dynamic_cast<CMultiGraphView*>(sender) != nullptr) {
    who.kind = Sender::kMultiGraphView;
  } else if (auto* grid = dynamic_cast<CGridView*>(sender)) {
    who.kind = Sender::kGrid;
    who.table = grid->GetTableName();
  }
  return who;
}

// Gives the condition for the grid's FindLast, or an empty string when the grid should not search
// by condition. The choice depends on this view's table, the kind of sender and, for a grid
// sender, its table.
std::string CGridView::HintCondition(const std::string& ownTable, const Sender& sender, const SelectionHint& hint) {
  if (hint.unit == nullptr) return {};
  // A date that the database would not read as one counts as none.
  const char* date = hint.date != nullptr && dao::jet::ParseDateText(hint.date) ? hint.date : nullptr;
  // An event equal to "in" by SameText counts as no event in these tests, though the Histories
  // branch below still filters on any event.
  const bool eventHint = hint.event != nullptr && !SameText(hint.event, "in");
  const bool fromGraphs = sender.kind == Sender::kMultiGraphView;
  const auto gridOf = [&](std::initializer_list<const char*> tables) {
    return sender.kind == Sender::kGrid && IsOneOf(sender.table, tables);
  };
  const std::string unit = "Ident = " + dao::QuoteValue(hint.unit);
  // +infinity: up to any age.
  const std::string upToAge = hint.HasAge() ? " AND WorkingAge<=" + Number(hint.workingAge) : "";
  const auto on = [&](const char* column) {
    return date != nullptr ? std::string(" AND ") + column + "=#" + date + "#" : std::string();
  };
  const std::string event = hint.event != nullptr ? dao::QuoteValue(hint.event) : std::string();
  const std::string unitUpToAge = unit + upToAge;

  if (IsOneOf(ownTable, {"Events", "C_Events", "CM_Events", "CMI_Events"})) {
    // An events-view click on an event finds rows of that unit and event on or after the clicked
    // date, not up to an age.
    if (eventHint && sender.kind == Sender::kEventsView && date != nullptr)
      return unit + " AND Date>=#" + date + "# AND Event = " + event;
    if (eventHint) return unitUpToAge + " AND Event = " + event;
    // A multi-graph hint with neither date nor age gives no condition; OnUpdate may still take the
    // grid to the unit's first event.
    if (fromGraphs && date == nullptr && !hint.HasAge()) return {};
    return unitUpToAge;
  }
  if (IsOneOf(ownTable, {"Inspections", "C_Inspections", "CM_Inspections", "CMI_Inspections"})) {
    // Example: unit U, age 350, date d and no event from a Histories grid give Ident = U AND
    // Date=#d# AND WorkingAge<=350, with U quoted; with an event the date is dropped, giving Ident
    // = U AND WorkingAge<=350.
    if (gridOf({"DataCheck", "Histories", "Events"})) return eventHint ? unitUpToAge : unit + on("Date") + upToAge;
    if (fromGraphs && date != nullptr) return unit + on("Date");
    if (fromGraphs && !hint.HasAge()) return {};
    return unitUpToAge;
  }
  if (ownTable == "Histories") {
    if (gridOf({"DataCheck", "Inspections", "Events", "C_Inspections", "C_Events", "CM_Inspections", "CM_Events",
                "CMI_Inspections", "CMI_Events"}))
      return unit + on("Date") + upToAge + (hint.event != nullptr ? " AND Event=" + event : "");
    return unitUpToAge;
  }
  if (SameText(ownTable, "Inspections_RW")) {
    // Inspections_RW has no WorkingAge, so none of its conditions bound the age.
    if (gridOf({"DataCheck", "Histories"})) return eventHint ? unit : unit + on("InspDate");
    if (fromGraphs && date != nullptr) return unit + on("InspDate");
    return unit;
  }
  if (SameText(ownTable, "inspectionssummary_rw")) {
    if (gridOf({"DataCheck", "Histories"})) return eventHint ? unitUpToAge : unit + on("InspDate") + upToAge;
    if (fromGraphs && date != nullptr) return unitUpToAge + on("InspDate");
    return unitUpToAge;
  }
  // Any other table gets no condition, so the grid moves only by the Events fallback in OnUpdate,
  // which does not apply to it.
  return {};
}

bool CGridView::Find(bool last, const std::string& condition) {
  try {
    return last ? m_grid->FindLast(condition) : m_grid->FindFirst(condition);
  } catch (const dao::Exception&) {
    return false;  // the grid stays where it was
  }
}

void CGridView::SelectUnit(const std::string& unit) {
  if (m_units == nullptr) return;
  // A unit not in the box gives index -1, which leaves the box with no current item; the change
  // emits no activated, so OnUnitChosen does not run.
  m_units->setCurrentIndex(m_units->findText(QString::fromStdString(unit), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void CGridView::OnUpdate(ui::View* sender, std::intptr_t hintValue, ui::Hint*) {
  if (m_positioning != 0) return;
  // Rows another connection changed are read again before the grid follows.
  if (m_sent && m_grid != nullptr) m_grid->Refresh();
  const SelectionHint* hint = SelectionHint::From(hintValue);
  if (hint == nullptr || hint->unit == nullptr) return;
  // In last-history mode the title follows the hinted unit and the statement runs again, so the
  // grid shows the rows as they now stand.
  if (m_lastHistory && !m_modelName.empty()) {
    if (ui::ChildFrame* frame = GetParentFrame())
      frame->SetWindowText("Last History of " + std::string(hint->unit) + " of model (" + m_modelName + ")");
    if (m_sent) m_grid->SetSQL(m_sql);
  }
  bool moved = true;
  // A hint this view sent itself, or a grid whose columns are not known, moves nothing.
  if (sender != this && LookupColumns()) {
    const std::string unit = "Ident = " + dao::QuoteValue(hint->unit);
    const std::string condition = HintCondition(m_table, SenderOf(sender), *hint);
    ++m_positioning;
    try {
      if (!condition.empty()) {
        // Without a row that meets it, the unit's last row.
        if (!m_grid->FindLast(condition)) m_grid->FindLast(unit);
      } else if (hint->date == nullptr && !hint->HasAge() && m_table == "Events") {
        m_grid->FindFirst(unit);  // the unit's first event
      }
    } catch (const dao::Exception&) {
      moved = false;  // the grid stays on its row, the combo box as it was
    }
    --m_positioning;
  }
  if (!moved) return;
  SelectUnit(hint->unit);
  // The window names the unit of the row the grid went to.
  if (sender == this || !LookupColumns()) return;
  try {
    SetTitleUnit(m_grid->GetFieldValue(m_unitColumn));
  } catch (const dao::Exception&) {
    // no current row: the title stays
  }
}

// ---- Headings and edits

void CGridView::HeadClicked(std::int16_t column) {
  if (m_grid == nullptr || !m_grid->IsLoaded()) return;
  const std::string name = m_grid->GetFieldName(column);
  if (name.empty()) return;
  try {
    // Only this table keeps the reordered statement in m_sql, so clicks build on each other: with
    // the ordering Ident,Model, a click on Date gives Date,Ident,Model.
    if (SameText(m_table, "Integrated_Histories")) {
      // Ident, Model and WorkingAge have orderings of their own; another
      // column goes in front of the current ordering.
      if (SameText(name, "Ident")) m_sql = WithOrder(m_sql, "Ident,Model,HN,Date,WorkingAge,Precedence");
      else if (SameText(name, "Model")) m_sql = WithOrder(m_sql, "Model,Ident,HN,Date,WorkingAge,Precedence");
      else if (SameText(name, "WorkingAge")) m_sql = WithOrder(m_sql, "Ident,Date,WorkingAge,Model,HN,Precedence");
      else m_sql = OrderedFirstBy(m_sql, name);
      m_grid->SetSQL(m_sql);
    } else if (SameText(m_table, "DataCheck") || SameText(m_table, "DataCheck_RW")) {
      // Each click reorders the statement as it was opened.
      m_grid->SetSQL(OrderedFirstBy(m_sql, name));
    } else if (m_table.rfind("Residuals: ", 0) == 0) {
      std::string sql = m_sql;
      const std::string history = "[History]";
      if (const std::size_t at = sql.find(history); at != std::string::npos)
        sql.replace(at, history.size(), dao::BracketName(name));
      m_grid->SetSQL(sql);
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);  // a name that cannot stand in SQL
  }
}

void CGridView::DataUpdated() {
  // Only the tables named exactly Events and Inspections mark the model's histories outdated;
  // C_Events and the other variants do not.
  if (m_table != "Events" && m_table != "Inspections") return;
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (doc == nullptr) return;
  if (ModelDocument* model = doc->GetDataBase().Model()) model->SetHistoriesOutdated(1);
}

// ---- Printing

void CGridView::OnPrepareDC(draw::DC* dc, ui::PrintInfo* info) {
  ui::View::OnPrepareDC(dc, info);
  // A table without pages prints none.
  if (info != nullptr && m_printPages <= 0) info->m_bContinuePrinting = false;
}

void CGridView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  // Reset first, so that any failure below leaves zero pages, which OnPrepareDC turns into no
  // printing.
  m_printPages = 0;
  info.SetMaxPage(0);
  if (m_sql.empty()) return;
  try {
    // A connection of its own, opened read-write on the grid's database name and closed in
    // OnEndPrinting.
    m_printDatabase = std::make_unique<dao::Database>();
    m_printDatabase->Open(m_dbName, false, false, "");
  } catch (const dao::Exception& e) {
    m_printDatabase.reset();
    sys::MessageBox(std::string(kCantPrint) + e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  m_printer = std::make_unique<CDaoTablePrinter>(*m_printDatabase, m_sql);
  m_printer->SetSoftwareLine(kSoftwareLine);
  m_printer->SetTitle("Table: " + m_table);
  m_printer->SetDateFlag(true);
  m_printPages = m_printer->BeginPrinting(dc);
  info.SetMaxPage(static_cast<unsigned>(m_printPages));
}

void CGridView::OnPrint(draw::DC*, ui::PrintInfo& info) {
  // Prints the page PrintInfo asks for; without a printer, as after a failed open, nothing is
  // drawn.
  if (m_printer) m_printer->PrintPage(static_cast<int>(info.m_nCurPage));
}

void CGridView::OnEndPrinting(draw::DC*, ui::PrintInfo&) {
  // The printer was built over m_printDatabase, so it is released before the database is closed.
  m_printer.reset();
  if (m_printDatabase) m_printDatabase->Close();
  m_printDatabase.reset();
  m_printPages = 0;
}
