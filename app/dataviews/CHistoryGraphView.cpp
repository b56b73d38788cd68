/*
 * Shows the histories of table Histories as one column of event graphs in a single graph table,
 * rebuilt whenever the graph type or the current unit changes. OnCreate reads the unit list and
 * fills the two toolbar boxes, and OnInitialUpdate installs the drawing with an empty table unless
 * one exists. LoadGraphs or the lifetime loaders then replace that table, leaving m_units with one
 * entry per row of the table they built. ScrollToUnit and printing rely on that one-entry-per-row
 * match. Hints from other views rebuild the graphs, scroll and move the date/age lines; a click on
 * a symbol does the same, but only through the view's own OnUpdate.
 */
#include "app/dataviews/CHistoryGraphView.h"

#include <QComboBox>
#include <algorithm>

#include "app/dataviews/EventViewsSupport.h"
#include "app/dataviews/Lifetimes.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/Vis2EventGraph.h"
#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2GraphTable.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

namespace {

// The names of graph types 1 to 7 in that order; OnSelectGraphType takes combo index i as type i +
// 1, so this order must match the type numbers tested throughout the file.
constexpr const char* kGraphTypes[] = {"Working Age by Unit",     "Calendar Time by Unit",   "Working Age",
                                       "Calendar Time",           "LifeTime by Working Age", "LifeTime by Calendar Time",
                                       "Working Age vs Calendar Time"};

// Event codes are compared through dao::SameName rather than with ==.
bool Is(const std::string& code, const char* name) { return dao::SameName(code, name); }

// The stack position of graph i of n for a graph type.
int StackPosition(int type, int i, int n) {
  // Type 1 gives the last graph position 4 and the others 0. Types 3 and 4 give 1 to the first, 3
  // to the last and 2 between, so n = 3 gives 1, 2, 3 and a single graph gets 1. Every other type
  // uses 0.
  if (type == 1) return i == n - 1 ? 4 : 0;
  if (type == 3 || type == 4) return i == 0 ? 1 : i == n - 1 ? 3 : 2;
  return 0;
}

// The stack position of lifetime page i of n.
int PageStackPosition(int i, int n) { return n == 1 ? 0 : i == 0 ? 1 : i == n - 1 ? 3 : 2; }

}  // namespace

// The drawing is made and selected here, before the view has a table; OnInitialUpdate installs it.
CHistoryGraphView::CHistoryGraphView() : m_drawing(new Vis2Tools) { m_drawing->Select(1); }

CHistoryGraphView::~CHistoryGraphView() {
  // m_drawing is deleted here only when the view no longer shows it; while GetDrawing() returns
  // it, it is left alone.
  if (GetDrawing() != m_drawing) delete m_drawing;
}

bool CHistoryGraphView::OnCreate() {
  // Without a current document the view is not created; its database is taken from that document.
  if (!CVisView::OnCreate() || g_pCurrentDoc == nullptr) return false;
  m_db = g_pCurrentDoc->GetDataBase().GetDaoDatabase();
  QComboBox* boxes[2] = {nullptr, nullptr};
  const unsigned ids[2] = {kUnitBoxId, kTypeBoxId};
  const int widths[2] = {150, 220};
  if (!eventviews::CreateToolbarWithBoxes(*this, boxes, ids, widths, 2)) return false;
  m_unitBox = boxes[0];
  m_typeBox = boxes[1];
  // An empty Histories table makes creation fail, so a created view has at least one unit and
  // m_currentUnit is never left empty.
  if (!eventviews::ReadUnits(*m_db, "SELECT DISTINCT Ident FROM Histories ORDER BY Ident", m_units, m_unitBox) ||
      m_units.empty())
    return false;
  if (m_currentUnit.empty()) m_currentUnit = m_units.front();
  m_unitBox->setCurrentIndex(0);
  for (const char* type : kGraphTypes) m_typeBox->addItem(type);
  m_typeBox->setCurrentIndex(0);
  eventviews::ReadWorkingAgeUnit(*m_db, m_measureUnit);
  // QComboBox::activated fires only on the user's choice, so the setCurrentIndex calls in this
  // file do not reach these handlers.
  connect(m_unitBox, &QComboBox::activated, this, [this](int i) { OnSelectUnit(i); });
  connect(m_typeBox, &QComboBox::activated, this, [this](int i) { OnSelectGraphType(i); });
  return true;
}

void CHistoryGraphView::OnInitialUpdate() {
  // The fit-to-width zoom is set before the base's initial update runs.
  if (Viewer()->GetZoomType() != VisViewer::kFitWidth) Viewer()->OnZoomFitwinhorizontaly();
  CVisView::OnInitialUpdate();
  // A table that LoadGraphs has already built is kept; otherwise an empty, selected placeholder
  // table is added.
  if (m_table == nullptr) {
    m_table = new Vis2GraphTable;
    m_table->Select(1);
    m_drawing->Add(m_table);
  }
  SetDrawing(m_drawing);
}

void CHistoryGraphView::OnDraw(draw::DC* dc) {
  const ui::WaitCursor wait;
  CVisView::OnDraw(dc);
}

void CHistoryGraphView::Redraw() {
  // The scale is refit only while this view's own drawing is installed; the viewport is repainted
  // in either case.
  if (GetDrawing() == m_drawing) Viewer()->AdjustScaleToZoomType();
  Viewport()->update();
}

// ---- Building the graphs

std::vector<std::string> CHistoryGraphView::ReorderEventCodes(const std::vector<std::string>& codes) {
  // IN is dropped wherever it appears and inserted exactly once, so the result holds one IN even
  // for empty input, which gives just IN. Only the first B is special; later B codes stay with the
  // others. BSA and ESA codes split into those before and after that B. SM codes are moved only
  // after it.
  std::vector<std::string> kept, beforeB, afterB, sms;
  bool seenB = false;
  int inPlace = -1;  // without a B: where the first moved code stood
  for (const std::string& code : codes) {
    if (Is(code, "IN")) continue;
    if (Is(code, "B") && !seenB) {
      seenB = true;
      kept.push_back(code);
    } else if (Is(code, "BSA") || Is(code, "ESA")) {
      // inPlace is the number of kept codes in front of the first BSA or ESA, recorded only while
      // no B has been seen.
      if (inPlace < 0 && !seenB) inPlace = static_cast<int>(kept.size());
      (seenB ? afterB : beforeB).push_back(code);
    } else if (Is(code, "SM") && seenB) {
      sms.push_back(code);
    } else {
      kept.push_back(code);
    }
  }
  // With a B, e.g. {A, BSA, B, SM, ESA, C}: kept = {A, B, C}, beforeB = {BSA}, sms = {SM}, afterB
  // = {ESA}, giving BSA, A, B, SM, IN, ESA, C.
  std::vector<std::string> out = beforeB;
  if (seenB) {
    // The first B in kept is the one that set seenB, so b is valid and b + 1 is at most end().
    const auto b = std::find_if(kept.begin(), kept.end(), [](const std::string& c) { return Is(c, "B"); });
    out.insert(out.end(), kept.begin(), b + 1);
    out.insert(out.end(), sms.begin(), sms.end());
    out.push_back("IN");
    out.insert(out.end(), afterB.begin(), afterB.end());
    out.insert(out.end(), b + 1, kept.end());
    return out;
  }
  // Without a B, IN follows the BSA/ESA codes, now at the front, and the kept codes that stood
  // before the first of them, so {X, BSA, Y, ESA} gives BSA, ESA, X, IN, Y. Without any BSA or
  // ESA, IN goes first.
  const std::size_t at = inPlace < 0 ? 0 : beforeB.size() + static_cast<std::size_t>(inPlace);
  out.insert(out.end(), kept.begin(), kept.end());
  // std::min keeps the insert position inside the vector.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(at, out.size())), "IN");
  return out;
}

void CHistoryGraphView::CreateGraphTable(int rows, int cellWidth, int cellHeight) {
  // The old table is taken out of the drawing before the new one is added.
  if (m_table != nullptr) m_drawing->Del(m_table);
  // One column of `rows` cells; the new table is left unselected, unlike the placeholder of
  // OnInitialUpdate.
  m_table = new Vis2GraphTable(1, rows, draw::Size(cellWidth, cellHeight));
  m_table->SetMargins(0, 0, 0, 0);
  m_table->Select(0);
  m_drawing->Add(m_table);
}

// units is taken by value, so SelectUnit and OnSelectGraphType can pass m_units itself, which is
// overwritten below. Nothing changes when the document reports no event codes.
void CHistoryGraphView::LoadGraphs(std::vector<std::string> units) {
  if (units.empty() || g_pCurrentDoc == nullptr) return;
  std::vector<std::string> codes;
  if (g_pCurrentDoc->GetDataBase().GetEventCodes(codes) == 0) return;
  m_codes = ReorderEventCodes(codes);
  // The lifetime types ignore units; their pages replace m_units with titles.
  if (m_type == 5) {
    LoadLifetimesByWorkingAge();
    return;
  }
  if (m_type == 6) {
    LoadLifetimesByCalendarTime();
    return;
  }
  m_units = units;
  const int n = static_cast<int>(units.size());
  // Type 7 cells are 4000 by 3000. The others are 6000 wide and as high as the number of event
  // codes, so 9 codes make cells 9 high.
  if (m_type == 7) CreateGraphTable(n, 4000, 3000);
  else CreateGraphTable(n, 6000, static_cast<int>(m_codes.size()));
  for (int i = 0; i < n; ++i) {
    const std::string& unit = units[static_cast<std::size_t>(i)];
    auto* graph = new Vis2EventGraph(m_type, StackPosition(m_type, i, n));
    m_table->SetGraph(graph, 0, i);
    // The stacked types 3 and 4 drop the top margin of every graph but the first and the bottom
    // margin of every graph but the last, so the graphs join without gaps.
    if (m_type != 7) {
      const bool stacked = m_type == 3 || m_type == 4;
      graph->SetMargins(700, stacked && i > 0 ? 0 : 100, 300, stacked && i < n - 1 ? 0 : 200);
    }
    const std::string quoted = dao::QuoteValue(unit);
    // Type 7 reads only the B, IN, BSA, ESA, ES and EF rows, in date, HN and precedence order; the
    // other types read all of the unit's rows.
    const std::string sql = m_type == 7 ? "SELECT * FROM Histories WHERE Event IN('B', 'IN', 'BSA','ESA','ES', 'EF') AND "
                                          "Ident = " + quoted + " ORDER BY Date, HN, Precedence ASC"
                                        : "SELECT * FROM Histories WHERE Ident = " + quoted;
    // Each graph gets its own copy of the ordered codes.
    std::vector<std::string> rowCodes = m_codes;
    graph->SetData(m_db, sql, rowCodes, unit);
    graph->SetXUnit(m_measureUnit);
    graph->Select(1);
    graph->SetTitle(unit);
  }
  Redraw();
}

void CHistoryGraphView::ShowLifetimePages(const std::vector<EventGraphRow>& records, int kind, double xMax,
                                          double xMin, const char* title, int rightMargin) {
  // LifetimePages yields (first, count) ranges of records; each range becomes one graph.
  const auto pages = LifetimePages(static_cast<int>(records.size()));
  const int n = static_cast<int>(pages.size());
  // m_units gets one copy of the title per page, so its size still equals the table's rows for
  // printing and scrolling.
  m_units.assign(pages.size(), title);
  CreateGraphTable(n, 4000, 3000);
  for (int i = 0; i < n; ++i) {
    auto* graph = new Vis2EventGraph(kind, PageStackPosition(i, n));
    m_table->SetGraph(graph, 0, i);
    // Only the first page keeps a top margin and only the last a bottom margin, so the pages
    // stack.
    graph->SetMargins(700, i == 0 ? 100 : 0, rightMargin, i == n - 1 ? 300 : 0);
    const auto [first, count] = pages[static_cast<std::size_t>(i)];
    // Kind 5 uses only the upper x bound; kind 6 also passes the lower one.
    if (kind == 5) graph->BuildLifetimesByWorkingAge(xMax, records.data() + first, count);
    else graph->BuildLifetimesByCalendarTime(records.data() + first, count, xMax, xMin);
    graph->SetXUnit(m_measureUnit);
    graph->Select(1);
    graph->SetTitle(title);
  }
  Redraw();
}

void CHistoryGraphView::LoadLifetimesByWorkingAge() {
  std::vector<EventGraphRow> records;
  // A database error is reported and leaves the current graphs in place, as an empty result does.
  try {
    records = ReadLifetimesByWorkingAge(*m_db);
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  if (records.empty()) return;
  double longest = 0;
  // The x range ends 30 past the longest first x, e.g. 1200 gives 1230.
  for (const EventGraphRow& r : records) longest = std::max(longest, r.x[0]);
  ShowLifetimePages(records, 5, longest + 30, 0, "Life Time", 1400);
}

void CHistoryGraphView::LoadLifetimesByCalendarTime() {
  CalendarLifetimes lifetimes;
  try {
    lifetimes = ReadLifetimesByCalendarTime(*m_db);
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  if (lifetimes.records.empty()) return;
  // The calendar range runs from dateMin to 30 past dateMax.
  ShowLifetimePages(lifetimes.records, 6, lifetimes.dateMax + 30, lifetimes.dateMin, "Life Time2", 1100);
}

// ---- Selection

void CHistoryGraphView::SelectUnit(const std::string& unit) {
  // Empty or unchanged units do nothing. Otherwise the graphs of the current type are rebuilt for
  // the same unit list before scrolling, so ScrollToUnit works on the new table.
  if (unit.empty() || unit == m_currentUnit) return;
  m_currentUnit = unit;
  LoadGraphs(m_units);
  ScrollToUnit(unit);
}

void CHistoryGraphView::MoveDateAgeLines(double x) {
  if (m_table == nullptr) return;
  // Cells that are not event graphs are skipped.
  for (int row = 0; row < m_table->NGy(); ++row)
    if (auto* graph = dynamic_cast<Vis2EventGraph*>(m_table->GetGraph(0, row))) graph->SetSelectedX(x);
  Viewport()->update();
}

void CHistoryGraphView::OnUpdate(ui::View* sender, std::intptr_t hintValue, ui::Hint* hintObject) {
  // SelectionHint::From gives null for hints of another kind, which go straight to the base.
  const SelectionHint* hint = SelectionHint::From(hintValue);
  if (hint != nullptr) {
    // In the lifetime types the rows are pages, not units, so a hint's unit is ignored there.
    if (m_type != 5 && m_type != 6 && hint->unit != nullptr) SelectUnit(hint->unit);
    if (hint->HasAge()) {
      m_selectedX = hint->workingAge;
      MoveDateAgeLines(m_selectedX);
    }
    // The unit box shows the current unit after every selection hint, also when the hint changed
    // nothing.
    eventviews::SelectText(m_unitBox, m_currentUnit);
  }
  CVisView::OnUpdate(sender, hintValue, hintObject);
}

void CHistoryGraphView::OnLButtonDown(unsigned flags, QPoint point) {
  if (Viewer()->GetMode() == VisViewer::kSelect && GetDrawing() != nullptr) {
    const MouseStatus status = Viewer()->GetMStatus(flags, draw::Point(point.x(), point.y()));
    const MouseAction action = GetDrawing()->OnMouse(status);
    if (auto* graph = dynamic_cast<Vis2EventGraph*>(action.target)) {
      // A hit without a symbol index ends the handler without the base's handling.
      if (action.index < 0) return;
      const std::string unit = graph->Title();
      const std::string event = graph->GetSelectedEvent();
      SelectionHint hint;
      // unit and event live until the end of this block, so the hint's pointers stay valid through
      // OnUpdate.
      hint.unit = unit.c_str();
      hint.event = event.c_str();
      hint.workingAge = graph->SelectedX();
      m_selectedX = graph->SelectedX();
      MoveDateAgeLines(m_selectedX);
      // The hint goes only to this view's own OnUpdate, never to the document, so the other views
      // are not told of the click.
      OnUpdate(this, hint.AsHint(), nullptr);
    }
  }
  CVisView::OnLButtonDown(flags, point);
}

void CHistoryGraphView::OnSelectUnit(int index) {
  // Unlike SelectUnit, this does not rebuild the graphs: a unit already in the list is only
  // scrolled into sight, and an unknown one is ignored.
  if (m_unitBox == nullptr || index < 0) return;
  const std::string unit = m_unitBox->itemText(index).toStdString();
  if (std::find(m_units.begin(), m_units.end(), unit) == m_units.end()) return;
  m_currentUnit = unit;
  ScrollToUnit(unit);
}

void CHistoryGraphView::ScrollToUnit(const std::string& unit) {
  if (m_table == nullptr) return;
  // The row of the unit's graph is its index in m_units; with lifetime pages every entry is the
  // title, so the first page is found.
  const auto it = std::find(m_units.begin(), m_units.end(), unit);
  if (it == m_units.end()) return;
  Vis2Graph* graph = m_table->GetGraph(0, static_cast<int>(it - m_units.begin()));
  const Mapping* map = GetDrawing() != nullptr ? GetDrawing()->Map() : nullptr;
  if (graph == nullptr || map == nullptr) return;
  // A table just built places its cells when it is first drawn: place
  // them now, so the graph stands where it will be drawn.
  m_table->SetSize(draw::Size());
  // The graph's upper edge at the top of the window.
  const draw::Rect r = map->ToLogical(graph->AbsRect());
  // std::min takes the upper edge whichever way the mapping points y; the horizontal scroll
  // position is kept.
  ScrollToPosition(draw::Point(GetScrollPosition().x, std::min(r.top, r.bottom)));
}

void CHistoryGraphView::OnSelectGraphType(int index) {
  // Combo index i is type i + 1; out-of-range and unchanged types are ignored.
  const int type = index + 1;
  if (type == m_type || type < 1 || type > 7) return;
  const ui::WaitCursor wait;
  const int previous = m_type;
  m_type = type;
  // The lifetime types disable the unit box, since their rows are pages rather than units.
  if (type == 5 || type == 6) {
    m_unitBox->setEnabled(false);
    if (type == 5) LoadLifetimesByWorkingAge();
    else LoadLifetimesByCalendarTime();
    return;
  }
  m_unitBox->setEnabled(true);
  // Leaving a lifetime type restores m_units from the unit box, since the pages replaced it with
  // titles.
  if (previous == 5 || previous == 6) {
    m_units.clear();
    for (int i = 0; i < m_unitBox->count(); ++i) m_units.push_back(m_unitBox->itemText(i).toStdString());
  }
  // LoadGraphs reads m_type, which is already set above.
  LoadGraphs(m_units);
}

// ---- Printing

int CHistoryGraphView::PrintPages(int graphs, int graphHeight, int pageHeight, int* perPage) {
  // k graphs fit in the page height less 1000, at least one, and pages round up. Page 10000 with
  // graphs 3000 high gives k = 3, so 7 graphs take 3 pages. A graph height of 0 or less prints one
  // graph per page.
  const int k = std::max(1, graphHeight > 0 ? (pageHeight - 1000) / graphHeight : 1);
  if (perPage != nullptr) *perPage = k;
  return std::max(1, (graphs + k - 1) / k);
}

bool CHistoryGraphView::OnPreparePrinting(ui::PrintInfo& info) {
  const bool ok = CVisView::OnPreparePrinting(info);
  // Preview shows one page at a time.
  info.m_nNumPreviewPages = 1;
  return ok;
}

void CHistoryGraphView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  Vis2Graph* first = m_table != nullptr ? m_table->GetGraph(0, 0) : nullptr;
  if (first != nullptr && dc != nullptr) {
    int h = first->Size().cy;
    // In types 3 to 6 the first graph's top margin, which the later graphs lack, is left out of
    // the band height.
    if (m_type >= 3 && m_type <= 6) h -= first->TopMargin();
    const int pageHeight = ui::PrintedHeightMils(*dc);
    int k = 1;
    // Pages are counted over m_units, one entry per table row.
    info.SetMaxPage(static_cast<unsigned>(PrintPages(static_cast<int>(m_units.size()), h, pageHeight, &k)));
    // The band height is kept at least 1.
    m_bandItemHeight = std::max(1, h);
    m_bandItemsPerPage = k;
  }
  CVisView::OnBeginPrinting(dc, info);
}
