/*
 * Draws the covariate readings of one unit, or of one history of a unit, as a column of
 * Vis2Covariate graphs, one per covariate, over working age or calendar time. BuildGraphs reads
 * the rows of m_sql for the current entry and splits them into histories by the unit's B events
 * through HistoryBeginnings. It then replaces the graph table; the unit, covariate and axis boxes
 * of the toolbar drive it. Choices here reach the document's other views through Broadcast, and
 * their SelectionHint moves this view through FollowHint. m_updating is set during both, so
 * OnUpdate never follows a hint while one is being sent or followed.
 */
#include "app/dataviews/CMultiGraphView.h"

#include <strings.h>

#include <cmath>

#include <QComboBox>
#include <QPageLayout>
#include <QPrinter>
#include <QToolBar>

#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/DataViewIds.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/CTabGraphFrame.h"
#include "app/dataviews/Vis2Covariate.h"
#include "app/shell/CalendarTime.h"
#include "common/DBField.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/CToolBarPsComboBox.h"
#include "plotlib/PlotResources.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

namespace {

// Date text of a calendar day number; the Jet date literals (#...#) below are built from it.
std::string DateTimeText(double days) { return CalendarDaysToText(false, days); }

// The beginnings (B events) of a unit's histories.  A reading belongs to
// the history of the last B before it in the order of Histories: by date,
// working age and precedence, a reading's precedence being 0.
class HistoryBeginnings {
 public:
  // Reads the B events of `unit` from Events; none without Events.
  // Database errors reach the caller.
  HistoryBeginnings(TLDataBase0* facade, dao::Database& db, const std::string& unit) {
    // A facade lacking both a table and a query named Events leaves the list empty, so every
    // reading counts as history 0; without a facade the read is tried anyway.
    if (facade != nullptr && !facade->ExistsTable("Events") && !facade->ExistsQuery("Events")) return;
    dao::Recordset rs(db);
    rs.Open(dao::dbOpenSnapshot,
            "SELECT Events.Date, Events.WorkingAge, EventsDescription.Precedence FROM Events LEFT JOIN "
            "EventsDescription ON Events.Event = EventsDescription.EventName WHERE Events.Ident=" +
                dao::QuoteValue(unit) + " AND Events.Event='B'",
            dao::dbReadOnly);
    const DBField date(&rs, 0), age(&rs, 1), precedence(&rs, 2);
    // B rows without a date or a working age are left out.
    for (; !rs.IsEOF(); rs.MoveNext())
      if (date.IsDefined() && age.IsDefined())
        // A B without a precedence sorts first, as Null does.
        m_begins.push_back({date, age, precedence.IsDefined() ? static_cast<double>(precedence) : -HUGE_VAL});
  }

  // The number of the history a reading on `date` at `age` belongs to (0
  // before the unit's first B).
  int HistoryOf(double date, double age) const {
    // Counts the B events that come before the reading in the Histories order; ties of date and
    // age go to the B unless its precedence is above 0. With Bs at (10, 5, precedence 1) and (20,
    // 8, no precedence), a reading at (20, 8) counts both and gets 2, and one at (10, 5) gets 0.
    // The Bs need no sorting.
    int count = 0;
    for (const Begin& b : m_begins)
      if (b.date < date || (b.date == date && (b.age < age || (b.age == age && b.precedence <= 0)))) ++count;
    return count;
  }

 private:
  struct Begin {
    double date, age, precedence;
  };
  std::vector<Begin> m_begins;
};

}  // namespace

// The drawing is installed at construction, before any graph table exists.
CMultiGraphView::CMultiGraphView() {
  m_drawing = new Vis2Tools;
  SetDrawing(m_drawing);
}

CMultiGraphView::~CMultiGraphView() = default;

bool CMultiGraphView::OnCreate() {
  if (!CVisView::OnCreate()) return false;
  if (!CreateToolBar(IDR_VISVIEW, dataviews::kViewerButtons, static_cast<int>(std::size(dataviews::kViewerButtons)))) return false;
  // Box widths scale from 96 dpi, so 150 becomes 225 at 144 dpi.
  const double scale = logicalDpiX() / 96.0;
  const auto makeBox = [&](unsigned id, int width) {
    auto* box = new QComboBox;
    box->setObjectName(QString("id%1").arg(id));
    box->setMinimumWidth(static_cast<int>(width * scale));
    box->setMaxVisibleItems(12);
    ToolBar()->addSeparator();
    ToolBar()->addWidget(box);
    return box;
  };
  m_units = makeBox(dataviews::IDC_MG_UNITS, 150);
  m_covariateBox = makeBox(dataviews::IDC_MG_COVARIATES, 120);
  m_axisBox = makeBox(dataviews::IDC_MG_AXIS, 120);
  // Index 0 is the working-age axis and index 1 calendar time, as OnAxisChosen reads it.
  m_axisBox->addItem("Working Age");
  m_axisBox->addItem("Calendar Time");
  m_axisBox->setCurrentIndex(0);
  QObject::connect(m_units, &QComboBox::activated, this, [this](int i) { OnUnitChosen(i); });
  QObject::connect(m_covariateBox, &QComboBox::activated, this, [this](int i) { OnCovariateChosen(i); });
  QObject::connect(m_axisBox, &QComboBox::activated, this, [this](int i) { OnAxisChosen(i); });
  // Fitting the zoom to the width also scrolls back to the covariate chosen in the box.
  OnCommand(plotlib::ID_ZOOM_FITWINHORIZONTALY, [this] {
    Viewer()->OnZoomFitwinhorizontaly();
    OnCovariateChosen(m_covariateBox->currentIndex());
  });
  return true;
}

void CMultiGraphView::OnInitialUpdate() {
  CVisView::OnInitialUpdate();
  // If m_db is still null after this, BuildGraphs tries TakeDatabase again.
  TakeDatabase();
}

Vis2Covariate* CMultiGraphView::Graph(int i) const {
  // Null without a table or when cell i holds another kind of graph.
  return m_graphTable != nullptr ? dynamic_cast<Vis2Covariate*>(m_graphTable->GetGraph(i)) : nullptr;
}

std::string CMultiGraphView::WithCondition(const std::string& sql, const std::string& condition) {
  std::string result = sql;
  const std::size_t order = result.find("ORDER BY");
  // The condition goes right in front of the first ORDER BY, else at the end, with no space added.
  // "SELECT * FROM T ORDER BY x" with "Ident='u' " becomes "SELECT * FROM T WHERE Ident='u' ORDER
  // BY x", which is why callers end their conditions with a space.
  result.insert(order == std::string::npos ? result.size() : order, "WHERE " + condition);
  return result;
}

std::string CMultiGraphView::CurrentStatement() const {
  // The plain statement serves when the view has no conditions or the current entry has no
  // condition in m_conditions.
  if (!m_hasConditions || m_currentEntry < 0 || m_currentEntry >= static_cast<int>(m_conditions.size())) return m_sql;
  return WithCondition(m_sql, m_conditions[static_cast<std::size_t>(m_currentEntry)]);
}

std::string CMultiGraphView::UnitOf(std::string text) const {
  // By-history entries pass through IdentFilter (mode 0) before use as a unit; otherwise the text
  // is the unit.
  if (m_byHistory) IdentFilter(text, 0);
  return text;
}

void CMultiGraphView::RemoveEntry(int index) {
  // The combo box and m_conditions are kept index for index, so an entry's condition goes with it.
  m_units->removeItem(index);
  if (m_hasConditions && index < static_cast<int>(m_conditions.size()))
    m_conditions.erase(m_conditions.begin() + index);
}

void CMultiGraphView::CreateGraphTable(int rows) {
  if (m_graphTable != nullptr) m_drawing->Del(m_graphTable);
  // One column of `rows` cells, each 4000 by 3000; the old table leaves the drawing first.
  m_graphTable = new Vis2GraphTable(1, rows, draw::Size(4000, 3000));
  m_graphTable->SetMargins(0, 0, 0, 0);
  m_graphTable->Select(0);
  m_drawing->Add(m_graphTable);
}

// Returns false before touching the table when there is no database, no usable entry, no rows
// (without the events pane) or no covariates. A read error while collecting readings leaves the
// new, empty table.
bool CMultiGraphView::BuildGraphs(std::string unit) {
  if (m_db == nullptr) TakeDatabase();
  if (m_db == nullptr) return false;
  std::string sql;
  try {
    if (m_hasConditions) {
      // The entry whose text starts with unit becomes current; without a match the current entry
      // stays.
      const int found = m_units->findText(QString::fromStdString(unit), Qt::MatchStartsWith);
      if (found >= 0) m_currentEntry = found;
      for (;;) {
        sql = CurrentStatement();
        const std::string plain = UnitOf(unit);
        // With the events pane an entry is taken without checking that it has rows.
        bool hasRecords = m_eventsPane;
        if (!hasRecords) {
          dao::Recordset rs(*m_db);
          rs.Open(dao::dbOpenDynaset, sql, dao::dbReadOnly);
          // An entry is usable when its statement has a row of the plain unit.
          hasRecords = rs.FindFirst("Ident=" + dao::QuoteValue(plain));
        }
        if (hasRecords) {
          // Covariates are read again only for a usable entry of a conditions view.
          ReadCovariates();
          break;
        }
        // The failed index is saved because m_currentEntry is reset to 0 below.
        const int failed = m_currentEntry;
        // A last remaining entry is never removed; the view then gives up, with a message only
        // when m_byHistory is off.
        if (m_units->count() <= 1) {
          if (!m_byHistory) sys::MessageBox("No unit has any inspection record", sys::MB_OK);
          return false;
        }
        sys::MessageBox("The ident (" + plain + ") has no inpection record.\nThe ident (" + plain +
                            ") will not appear in the combo box",
                        sys::MB_OK);
        RemoveEntry(failed);
        m_currentEntry = 0;
        // The search goes on with the first remaining entry, which also becomes the current unit.
        unit = m_units->itemText(0).toStdString();
        m_currentUnit = unit;
      }
    } else {
      // Without conditions the unit's rows are only checked for, and ReadCovariates is not called,
      // so m_covariates must already be filled.
      sql = WithCondition(m_sql, "Ident=" + dao::QuoteValue(unit) + " ");
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenSnapshot, sql, dao::dbReadOnly);
      if (rs.IsEOF() && !m_eventsPane) return false;
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
  if (m_covariates.empty()) return false;
  const int n = static_cast<int>(m_covariates.size());
  CreateGraphTable(n);

  // The readings, per covariate.
  std::vector<std::vector<double>> xs(m_covariates.size()), ys(m_covariates.size());
  // A covariate stays constant while each value equals the one before it.
  std::vector<bool> constant(m_covariates.size(), true);
  // Each history of the unit is drawn on its own: a reading of another
  // history than the one before it starts a new part of the graph.
  std::vector<std::vector<std::size_t>> historyStarts(m_covariates.size());
  // lastHistory is -1 until a covariate has a reading with a known history.
  std::vector<int> lastHistory(m_covariates.size(), -1);
  std::string lastSampling;
  const std::string plain = UnitOf(unit);
  try {
    const HistoryBeginnings beginnings(m_facade, *m_db, plain);
    dao::Recordset rs(*m_db);
    rs.Open(dao::dbOpenSnapshot, sql, dao::dbReadOnly);
    const DBField xField(&rs, m_ageAxis ? "WorkingAge" : "Date"), date(&rs, "Date");
    DBField age;
    // WorkingAge is bound only when the statement has that column; without it no reading gets a
    // history.
    if (rs.FindField("WorkingAge") >= 0) age.Define(&rs, "WorkingAge");
    std::vector<DBField> values;
    for (const std::string& name : m_covariates) values.emplace_back(&rs, name);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Rows without an x value are skipped for every covariate.
      if (!xField.IsDefined()) continue;
      const double x = xField;
      const int history = date.IsDefined() && age.IsDefined() ? beginnings.HistoryOf(date, age) : -1;
      bool any = false;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].IsDefined()) continue;
        const double v = values[i];
        if (!ys[i].empty() && v != ys[i].back()) constant[i] = false;
        if (history >= 0) {
          // A part starts at the index the reading is about to take, and only after earlier
          // readings, so histories 0, 0, 1, 1, 2 give starts 2 and 4.
          if (!xs[i].empty() && history != lastHistory[i]) historyStarts[i].push_back(xs[i].size());
          lastHistory[i] = history;
        }
        xs[i].push_back(x);
        ys[i].push_back(v);
        any = true;
      }
      // The last sampling date is that of the last row with any covariate value.
      if (any) lastSampling = static_cast<std::string>(date);
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }

  // With the events pane the x axis spans the unit's (or history's) whole range.
  bool hasRange = false;
  double range[2] = {0, 0};
  // The range comes from the first and last Histories rows of the unit in date, age, HN and
  // precedence order. It is narrowed to one HN when IdentFilter (mode 2) yields one other than
  // INT_MIN.
  if (m_eventsPane) {
    std::string text = unit;
    const int history = IdentFilter(text, 2);
    std::string rangeSql = "SELECT Date,WorkingAge FROM Histories WHERE Ident=" + dao::QuoteValue(text);
    if (history != INT_MIN) rangeSql += " AND HN=" + std::to_string(history);
    rangeSql += " ORDER BY Date,WorkingAge,HN,Precedence ASC";
    try {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenDynaset, rangeSql, dao::dbReadOnly);
      if (!rs.IsEOF()) {
        const DBField xField(&rs, m_ageAxis ? "WorkingAge" : "Date");
        range[0] = xField;
        rs.MoveLast();
        range[1] = xField;
        hasRange = true;
      }
    } catch (const dao::Exception& e) {
      // A failed range read is reported, and the graphs are then drawn without a range.
      sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    }
  }

  std::string historyText = unit;
  // A history number comes from IdentFilter (mode 1) only in by-history mode or when the text
  // holds '['; otherwise the graphs get kNoHistory.
  const int history = m_byHistory || unit.find('[') != std::string::npos ? IdentFilter(historyText, 1) : INT_MIN;
  // Caption mode is 1 without conditions or by history, 0 otherwise.
  const unsigned char captionMode = !m_hasConditions || m_byHistory ? 1 : 0;
  const std::size_t units = m_measureUnits.size();
  // Measure units line up with covariates from the end. With 5 covariates and 3 units, covariates
  // 2, 3 and 4 get units 0, 1 and 2 and the first two get none. More units than covariates give
  // none at all.
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const std::vector<double>* limits = k < m_limits.size() ? &m_limits[k] : nullptr;
    auto* graph = new Vis2Covariate(limits, m_ageAxis, captionMode, history == INT_MIN ? Vis2Covariate::kNoHistory : history);
    graph->Select(1);
    m_graphTable->SetGraph(graph, i);
    graph->CreateElements();
    graph->SetGraphSize(draw::Size(6500, 1500));
    graph->SetMargins(700, 100, 300, 300);
    graph->SetData(xs[k], ys[k], constant[k], hasRange ? range : nullptr, historyStarts[k]);
    graph->SetCovariateName(m_covariates[k]);
    graph->SetUnit(plain);
    // Fewer units of measure than covariates belong to the last covariates.
    if (units == m_covariates.size()) graph->SetMeasureUnit(m_measureUnits[k]);
    else if (units < m_covariates.size() && k >= m_covariates.size() - units)
      graph->SetMeasureUnit(m_measureUnits[k - (m_covariates.size() - units)]);
    graph->SetAgeUnit(m_ageUnit);
    graph->SetLastSamplingDate(lastSampling);
    // Each marker starts at the range's start, else at the graph's first reading, else at 0;
    // m_markerX keeps the last graph's value.
    m_markerX = hasRange ? range[0] : !xs[k].empty() ? xs[k].front() : 0;
    graph->SetMarker(m_markerX);
  }
  // The combo box shows the entry finally used, which removals may have changed.
  if (m_hasConditions) m_units->setCurrentIndex(m_currentEntry);
  return true;
}

void CMultiGraphView::Redraw() {
  Viewer()->AdjustScaleToZoomType();
  update();
}

void CMultiGraphView::SetMarkers(double x) {
  // Markers and selected x move together on every covariate graph; nothing is repainted here.
  m_markerX = x;
  for (int i = 0; i < static_cast<int>(m_covariates.size()); ++i)
    if (Vis2Covariate* graph = Graph(i)) {
      graph->SetMarker(x);
      graph->SetSelectedX(x);
    }
}

void CMultiGraphView::SetCurrentUnit(const std::string& unit) {
  // Empty or unchanged units do nothing; the view rebuilds but does not announce the change.
  if (unit.empty() || unit == m_currentUnit) return;
  m_currentUnit = unit;
  BuildGraphs(unit);
  Redraw();
}

void CMultiGraphView::Broadcast(SelectionHint& hint) {
  // Without a document nothing is sent. m_updating makes this view's own OnUpdate ignore the hint
  // while the document passes it round.
  if (GetDocument() == nullptr) return;
  m_updating = true;
  GetDocument()->UpdateAllViews(this, hint.AsHint());
  m_updating = false;
}

void CMultiGraphView::OnLButtonDown(unsigned flags, QPoint point) {
  if (Viewer()->GetMode() == VisViewer::kSelect) {
    // In select mode a click on nothing returns without the base's handling, and so does a
    // covariate graph hit, which is acted on only at a control point. Hits on other targets go to
    // the base.
    Viewer()->GetMouseStatus(flags, draw::Point(point.x(), point.y()));
    const MouseAction& action = Viewer()->GetMouseAction();
    if (action.target == nullptr) return;
    if (auto* graph = dynamic_cast<Vis2Covariate*>(action.target)) {
      if (action.kind != MouseAction::kControlPoint) return;
      OnPointClicked(graph);
      return;
    }
  }
  CVisView::OnLButtonDown(flags, point);
}

bool CMultiGraphView::OnPointClicked(Vis2Covariate* graph) {
  // name, unit and date outlive Broadcast, so the hint's pointers stay valid.
  SelectionHint hint;
  const std::string name = graph->GetCovariateName();
  const std::string unit = UnitOf(m_currentUnit);
  const double x = graph->GetSelectedX();
  hint.covariate = name.c_str();
  hint.unit = unit.c_str();
  std::string date;
  // On the age axis x is the working age. On the calendar axis it is a day number whose date finds
  // the Inspections row that gives the working age.
  if (m_ageAxis) {
    hint.workingAge = x;
  } else {
    date = DateTimeText(x);
    try {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenSnapshot,
              "SELECT WorkingAge FROM Inspections WHERE Ident=" + dao::QuoteValue(unit) + " AND Date=#" + date + "#",
              dao::dbReadOnly);
      hint.workingAge = DBField(&rs, "WorkingAge");
    } catch (const dao::Exception&) {
      // The field reports the failed read; no marker moves, no hint goes.
      return false;
    }
    hint.date = date.c_str();
  }
  // Markers move and the hint goes out only after the reads succeed.
  SetMarkers(x);
  Broadcast(hint);
  return true;
}

bool CMultiGraphView::FirstRecord(const std::string& unit, double& age, std::string& dateText) {
  std::string sql;
  // An events pane without conditions reads the unit's Histories rows. A conditions view reads the
  // current entry's statement, which ignores unit. Otherwise the unit's rows of m_sql are read.
  if (m_eventsPane && !m_hasConditions)
    sql = "SELECT Ident,Date,WorkingAge FROM Histories WHERE Ident=" + dao::QuoteValue(unit) +
          " ORDER BY Ident,Date,WorkingAge";
  else if (m_hasConditions)
    sql = CurrentStatement();
  else
    sql = WithCondition(m_sql, "Ident=" + dao::QuoteValue(unit) + " ");
  dao::Recordset rs(*m_db);
  rs.Open(dao::dbOpenSnapshot, sql, dao::dbReadOnly);
  // An empty result gives false and leaves age and dateText untouched; database errors reach the
  // caller.
  if (rs.IsEOF()) return false;
  age = DBField(&rs, "WorkingAge");
  const DBField date(&rs, "Date");
  // The date text is empty when the first row has no date.
  dateText = date.IsDefined() ? DateTimeText(static_cast<double>(date)) : std::string();
  return true;
}

void CMultiGraphView::OnUnitChosen(int index) {
  if (index < 0) return;
  const std::string text = m_units->itemText(index).toStdString();
  const std::string unit = UnitOf(text);
  const int previous = m_currentEntry;
  SelectionHint hint;
  // unit, text and date outlive the Broadcast below, so the hint's pointers stay valid.
  hint.unit = unit.c_str();
  // Only by-history views send the entry index.
  if (m_byHistory) hint.entry = index;
  m_currentEntry = index;
  // A conditions view that is not by history reads the covariates of the new entry now.
  if (m_hasConditions && !m_byHistory) ReadCovariates();
  // age stays HUGE_VAL when no first record is found.
  double age = HUGE_VAL;
  std::string date;
  try {
    // On the age axis the hint carries the age, and also the date in by-history views; on the
    // calendar axis it carries only the date.
    if (FirstRecord(unit, age, date)) {
      if (m_ageAxis) {
        hint.workingAge = age;
        if (m_byHistory && !date.empty()) hint.date = date.c_str();
      } else if (!date.empty()) {
        hint.date = date.c_str();
      }
    }
  } catch (const dao::Exception&) {
    sys::MessageBox("The ident (" + unit + ") has no inpection record.\nThe ident (" + unit +
                        ") will be removed from the combo box",
                    sys::MB_OK);
    // The current entry goes back to the one before the choice, moved down when it stood after the
    // removed entry: previous 4, removed 2 gives 3.
    m_currentEntry = previous > index ? previous - 1 : previous;
    RemoveEntry(index);
    m_units->setCurrentIndex(m_currentEntry);
    return;
  }
  {
    const ui::WaitCursor wait;
    // The other views hear of the choice before this view rebuilds its graphs.
    Broadcast(hint);
  }
  // m_currentUnit holds the combo text, so another entry of the same unit in a by-history view
  // rebuilds too.
  if (text != m_currentUnit) {
    m_currentUnit = text;
    BuildGraphs(text);
    Redraw();
  }
}

void CMultiGraphView::OnCovariateChosen(int index) {
  if (index < 0 || m_covariates.empty()) return;
  const int height = GetTotalSize().cy;
  // Each covariate gets an equal share of the total height: with a height of 9000 and 3
  // covariates, index 2 scrolls to 6000.
  ScrollToPosition(draw::Point(0, index * (height / static_cast<int>(m_covariates.size()))));
}

void CMultiGraphView::OnAxisChosen(int index) {
  const bool ageAxis = index == 0;
  if (ageAxis == m_ageAxis) return;
  m_ageAxis = ageAxis;
  const ui::WaitCursor wait;
  // The graphs are rebuilt for the new axis before the first record is read; a read error
  // afterwards leaves the rebuilt graphs and sends no hint.
  BuildGraphs(m_currentUnit);
  Redraw();
  const std::string unit = UnitOf(m_currentUnit);
  SelectionHint hint;
  hint.unit = unit.c_str();
  if (m_byHistory) hint.entry = m_currentEntry;
  double age = HUGE_VAL;
  std::string date;
  try {
    if (FirstRecord(unit, age, date)) {
      // The age always goes out; the date only on the calendar axis.
      hint.workingAge = age;
      if (!m_ageAxis && !date.empty()) hint.date = date.c_str();
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  Broadcast(hint);
}

void CMultiGraphView::OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) {
  // Hints that arrive while this view broadcasts or follows are dropped, so no hint is echoed.
  if (m_updating) return;
  const SelectionHint* selection = SelectionHint::From(hint);
  // Other hints, and selections without a unit, go to the base.
  if (selection == nullptr || selection->unit == nullptr) {
    CVisView::OnUpdate(sender, hint, hintObject);
    return;
  }
  m_updating = true;
  FollowHint(sender, *selection);
  m_updating = false;
}

void CMultiGraphView::FollowHint(ui::View* sender, const SelectionHint& hint) {
  // Only grid and events views are told apart; any other sender takes the last branch below.
  auto* grid = dynamic_cast<CGridView*>(sender);
  const std::string hintUnit = hint.unit;
  auto* writable = const_cast<SelectionHint*>(&hint);
  std::string entryText;
  // From a grid in a by-history view the hint's history is looked up: the HN of the unit's
  // Histories rows at or before the hint's age, also on its date and event when given.
  if (grid != nullptr && m_byHistory) {
    std::string sql = "SELECT HN FROM Histories WHERE Ident=" + dao::QuoteValue(hintUnit) +
                      " AND WorkingAge<=" + sys::strprintf("%0.20g", hint.workingAge);
    if (hint.date != nullptr) sql += " AND Date=#" + std::string(hint.date) + "#";
    if (hint.event != nullptr) sql += " AND Event=" + dao::QuoteValue(hint.event);
    sql += " ORDER BY Date,WorkingAge,HN,Precedence ASC";
    try {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenDynaset, sql, dao::dbReadOnly);
      if (!rs.IsEOF()) {
        // An Inspections grid takes the first matching row, other grids the last.
        if (strcasecmp(grid->GetTableName().c_str(), "Inspections") != 0) rs.MoveLast();
        const int hn = static_cast<int>(static_cast<double>(DBField(&rs, "HN")));
        // The entry is the first whose text starts with the unit followed by [HN], e.g. U7[2].
        const std::string prefix = hintUnit + "[" + std::to_string(hn) + "]";
        const int found = m_units->findText(QString::fromStdString(prefix), Qt::MatchStartsWith);
        if (found >= 0) {
          // The found entry is written back into the sender's hint through const_cast.
          writable->entry = found;
          m_units->setCurrentIndex(found);
          m_currentEntry = found;
          entryText = m_units->itemText(found).toStdString();
        }
      }
    } catch (const dao::Exception& e) {
      sys::MessageBox(std::string(e.what()) + "\r\nSo the Inspections Graph is not updated", sys::MB_OK);
      // A failed lookup is reported and the view does not move.
      return;
    }
  }
  auto* events = dynamic_cast<CEventsView*>(sender);
  std::string compared;
  if (events != nullptr) {
    // The events view names its history by the entry of this view's list.
    if (m_byHistory && hint.entry != SelectionHint::kNoEntry && hint.entry >= 0 && hint.entry < m_units->count())
      entryText = m_units->itemText(hint.entry).toStdString();
    // An events view's unit counts as matching, so the search below is skipped for it.
    compared = hintUnit;
  } else if (!entryText.empty()) {
    // Otherwise the found entry's unit is compared with the hint. Without a found entry, the unit
    // of the combo's current entry is compared, using m_currentEntry when no entry is shown.
    compared = UnitOf(entryText);
  } else {
    const int selected = m_units->currentIndex() >= 0 ? m_units->currentIndex() : m_currentEntry;
    compared = UnitOf(m_units->itemText(selected).toStdString());
    if (m_byHistory && hint.entry != SelectionHint::kNoEntry && hint.entry >= 0 && hint.entry < m_units->count())
      entryText = m_units->itemText(hint.entry).toStdString();
  }
  // Units compare without regard to case; the first entry of the hint's unit is chosen.
  if (strcasecmp(compared.c_str(), hintUnit.c_str()) != 0) {
    int match = -1;
    for (int i = 0; i < m_units->count() && match < 0; ++i)
      if (strcasecmp(UnitOf(m_units->itemText(i).toStdString()).c_str(), hintUnit.c_str()) == 0) match = i;
    if (match < 0) {
      if (m_hasConditions) return;  // not one of this view's units
      // A view without conditions shows no entry but still builds the hint's unit.
      m_units->setCurrentIndex(-1);
    } else {
      m_currentEntry = match;
      m_units->setCurrentIndex(match);
      if (m_byHistory) entryText = m_units->itemText(match).toStdString();
    }
  }
  // By-history views build the chosen entry, others the hint's unit.
  SetCurrentUnit(m_byHistory && !entryText.empty() ? entryText : hintUnit);

  // Events carry their date; on the working-age axis their age places the
  // markers (a day number is no working age).
  const bool eventSender = events != nullptr || (grid != nullptr && grid->GetTableName() == "Events");
  // Dates are parsed only for event senders on the calendar axis outside by-history views; an
  // unreadable date leaves the markers where they are.
  if (eventSender && !m_ageAxis && hint.date != nullptr && !m_byHistory) {
    if (const auto days = TextToCalendarDays(hint.date)) SetMarkers(*days);
  } else if (m_ageAxis) {
    // A non-finite age leaves the markers where they are.
    if (std::isfinite(hint.workingAge)) SetMarkers(hint.workingAge);
  } else {
    const std::string age = sys::strprintf("%0.20g", hint.workingAge);
    std::string sql;
    // Otherwise, on the calendar axis, an Inspections grid with a date looks up its exact row.
    // Other senders take the last inspection at or before the age, or, when there is none, the
    // first row found after it.
    if (grid != nullptr && strcasecmp(grid->GetTableName().c_str(), "Inspections") == 0 && hint.date != nullptr)
      sql = "SELECT Date FROM Inspections WHERE Ident=" + dao::QuoteValue(hintUnit) + " AND Date=#" + hint.date +
            "# AND WorkingAge=" + age + " ORDER BY Date, WorkingAge";
    else
      sql = "SELECT Date FROM Inspections WHERE Ident=" + dao::QuoteValue(hintUnit) + " AND WorkingAge<=" + age +
            " ORDER BY Date, WorkingAge";
    try {
      dao::Recordset rs(*m_db);
      rs.Open(dao::dbOpenDynaset, sql, dao::dbReadOnly);
      if (rs.IsEOF()) {
        rs.Close();
        rs.Open(dao::dbOpenSnapshot,
                "SELECT Date FROM Inspections WHERE Ident=" + dao::QuoteValue(hintUnit) + " AND WorkingAge>" + age,
                dao::dbReadOnly);
      } else {
        rs.MoveLast();
      }
      SetMarkers(DBField(&rs, "Date"));
    } catch (const dao::Exception&) {
      return;  // the field reported the failed read; the markers stay
    }
  }
  // The first pane of a tab graph frame's splitter becomes active.
  if (auto* frame = dynamic_cast<CTabGraphFrame*>(ui::FrameOf(this)))
    if (ui::Splitter* splitter = frame->GetSplitter()) splitter->SetActivePane(0, 0);
  update();
}

void CMultiGraphView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  // The Vis2Covariate print job begins before the base starts printing.
  Vis2Covariate::BeginPrintJob();
  CVisView::OnBeginPrinting(dc, info);
}

bool CMultiGraphView::OnPreparePrinting(ui::PrintInfo& info) {
  // The base asks for the printer (a PDF file when there is none).
  if (!CVisView::OnPreparePrinting(info)) return false;
  Vis2Covariate* first = Graph(0);
  // Without graphs the base's page settings stand.
  if (first == nullptr) return true;
  // A Letter page's printable height when the job has no printer (PDF).
  const double millimetres =
      info.m_printer ? info.m_printer->pageLayout().paintRect(QPageLayout::Millimeter).height() : 254.0;
  const int pageHeight = ui::PrintedHeightMils(millimetres);
  const int graphHeight = first->Size().cy;
  m_bandItemHeight = graphHeight;
  // Graphs per page are the page height less 1000 over the graph height, at least 1, and pages
  // round up. A page of 10000, graphs 3000 high and 7 covariates give 3 per page and 3 pages.
  m_bandItemsPerPage = std::max(1, graphHeight > 0 ? (pageHeight - 1000) / graphHeight : 1);
  const int n = static_cast<int>(m_covariates.size());
  info.SetMaxPage(static_cast<unsigned>(std::max(1, (n + m_bandItemsPerPage - 1) / m_bandItemsPerPage)));
  info.m_nNumPreviewPages = 1;
  return true;
}
