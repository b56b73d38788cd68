/*
 * Shows one Vis2EventGraph in a viewer and keeps it in step with the other data views through
 * SelectionHint updates. In the events window the view has its own toolbar with unit and axis
 * boxes, and it loads the statement it is given. Under the covariate graphs it follows the
 * multi-graph view and loads history graphs. In list mode those graphs get one condition per
 * history from BuildConditions; the condition is spliced into the statement's WHERE clause and
 * swapped by SwitchEntry. OnUpdate first reloads the data for the hinted unit, axis or history and
 * then places the graph's selected x. Clicks and toolbar choices build a hint and Broadcast it,
 * and m_updating keeps such a hint from re-entering the view. The hint handlers act only once
 * LoadGraph has made a graph.
 */
#include "app/dataviews/CEventsView.h"

#include <QComboBox>
#include <climits>
#include <cstdio>

#include "app/dataviews/CTabEventsFrame.h"
#include "app/dataviews/EventViewsSupport.h"
#include "app/dataviews/MultiGraphLink.h"
#include "app/dataviews/SelectionHint.h"
#include "app/dataviews/Vis2EventGraph.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/CalendarTime.h"
#include "common/DBField.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/Vis2Main.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

namespace {

// Twenty significant digits keep a double's value when it is written into SQL text; for example,
// 0.1 becomes 0.10000000000000000555.
std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.20g", v);
  return text;
}

std::string Quoted(const std::string& unit) { return dao::QuoteValue(unit); }

// `sql` with "WHERE <condition>" in front of ORDER BY.
std::string WithCondition(const std::string& sql, const std::string& condition) {
  std::string result = sql;
  const std::size_t order = result.find("ORDER BY");
  // Without ORDER BY, the condition is appended at the end. The conditions from BuildConditions
  // end in a space, which keeps them apart from ORDER BY.
  result.insert(order == std::string::npos ? result.size() : order, "WHERE " + condition);
  return result;
}

// Swaps the condition text `from` (behind "WHERE ") for `to`.
std::string ReplaceCondition(const std::string& sql, const std::string& from, const std::string& to) {
  std::string result = sql;
  const std::size_t at = result.find("WHERE " + from);
  // at + 6 skips "WHERE ". If the old condition is not found, the statement is returned unchanged.
  if (at != std::string::npos) result.replace(at + 6, from.size(), to);
  return result;
}

// Kinds 9 to 12 are the history graphs: 9 and 11 use the working-age axis, 10 and 12 use calendar
// time.
bool HistoryKind(int kind) { return kind >= 9 && kind <= 12; }

}  // namespace

// The view owns the drawing until SetDrawing in LoadGraph hands it to the viewer.
CEventsView::CEventsView() : m_drawing(new Vis2Tools) { m_drawing->Select(1); }

CEventsView::~CEventsView() {
  // The viewer owns the drawing once it was handed over.
  if (GetDrawing() != m_drawing) delete m_drawing;
}

// ---- Creation

bool CEventsView::OnCreate() {
  if (!CVisView::OnCreate()) return false;
  // The database comes from the current document; without a document the view is not created.
  if (g_pCurrentDoc == nullptr) return false;
  m_db = g_pCurrentDoc->GetDataBase().GetDaoDatabase();
  // Only the events window gives the view its own toolbar; under the
  // covariate graphs the multi-graph view's toolbar serves.
  m_ownToolbar = dynamic_cast<CTabEventsFrame*>(GetParentFrame()) != nullptr;
  if (m_ownToolbar && CreateToolbar() < 0) return false;
  // Creation also fails when the working-age unit cannot be read; that unit labels the x axis.
  return eventviews::ReadWorkingAgeUnit(*m_db, m_measureUnit) == 0;
}

int CEventsView::CreateToolbar() {
  QComboBox* boxes[2] = {nullptr, nullptr};
  const unsigned ids[2] = {kUnitBoxId, kAxisBoxId};
  const int widths[2] = {150, 120};
  // -2 means the toolbar could not be made and -3 means the units could not be read; OnCreate only
  // tests for a negative result.
  if (!eventviews::CreateToolbarWithBoxes(*this, boxes, ids, widths, 2)) return -2;
  m_unitBox = boxes[0];
  m_axisBox = boxes[1];
  m_axisBox->addItem("Working Age");
  m_axisBox->addItem("Calendar Time");
  m_axisBox->setCurrentIndex(0);
  std::vector<std::string> units;
  if (!eventviews::ReadUnits(*m_db, "SELECT DISTINCT Ident FROM Events", units, m_unitBox)) return -3;
  // The first unit is shown first. With no units, m_unit stays empty and no box entry is current.
  if (!units.empty()) m_unit = units.front();
  m_unitBox->setCurrentIndex(m_unitBox->count() > 0 ? 0 : -1);
  connect(m_unitBox, &QComboBox::activated, this, [this](int i) { OnSelectUnit(i); });
  connect(m_axisBox, &QComboBox::activated, this, [this](int i) { OnSelectAxis(i); });
  return 0;
}

// ---- Loading

bool CEventsView::BuildConditions() {
  std::vector<std::string> units;
  // Builds one condition per history of every unit: the Ident, plus the Date and WorkingAge ranges
  // between the first and last Histories rows that carry that history number.
  if (!eventviews::ReadUnits(*m_db, "SELECT DISTINCT Ident From Histories ORDER BY Ident", units, nullptr)) return false;
  std::string sql;
  try {
    m_conditions.clear();
    for (const std::string& unit : units) {
      sql = "SELECT Date,WorkingAge,HN,Event FROM Histories WHERE Ident=" + Quoted(unit) +
            " ORDER BY Date,WorkingAge,HN,Precedence ASC";
      auto rs = m_db->OpenRecordset(sql);
      if (rs->IsEOF()) {
        // A unit without any history rows gets only the message and no condition.
        sys::MessageBox("There is a record with a null Ident value in Events/Inspections table.", sys::MB_OK);
        continue;
      }
      const DBField date(rs.get(), "Date"), age(rs.get(), "WorkingAge"), hn(rs.get(), "HN");
      while (!rs->IsEOF()) {
        // HN is read as a double and truncated, so 3.0 gives "HN=3".
        const int number = static_cast<int>(static_cast<double>(hn));
        const std::string condition = "HN=" + std::to_string(number);
        // FindFirst and FindLast move the cursor, and the DBField values are read at each
        // position. MoveNext then continues after the last row with that HN, so a run of rows
        // sharing one HN yields one condition.
        rs->FindFirst(condition);
        const std::string d1 = date;
        const double a1 = age;
        rs->FindLast(condition);
        const std::string d2 = date;
        const double a2 = age;
        // A result reads, for example, "Ident=<quoted unit> AND Date BETWEEN #d1# AND #d2# AND
        // WorkingAge BETWEEN 12.5 AND 30 "; WithCondition relies on the trailing space.
        m_conditions.push_back("Ident=" + Quoted(unit) + " AND Date BETWEEN #" + d1 + "# AND #" + d2 +
                               "# AND WorkingAge BETWEEN " + Number(a1) + " AND " + Number(a2) + " ");
        rs->MoveNext();
      }
    }
  } catch (const dao::Exception& e) {
    eventviews::ShowStatementError(e.what(), sql);
    return false;
  }
  return true;
}

bool CEventsView::LoadGraph(const std::string& sql, bool oneUnit, const std::string& unit) {
  // m_conditions is rebuilt only in list mode below, so a single-unit graph has no conditions and
  // SwitchEntry never rewrites its statement.
  m_listMode = !oneUnit;
  m_conditions.clear();
  m_entry = 0;
  // Also fails when GetEventCodes returns 0.
  if (g_pCurrentDoc == nullptr || m_db == nullptr || g_pCurrentDoc->GetDataBase().GetEventCodes(m_codes) == 0)
    return false;
  int kind = 0;
  if (m_ownToolbar) {
    // In the events window, the statement is used exactly as passed and the kind stays 0, the
    // events graph on working age.
    m_sql = sql;
  } else {
    if (m_listMode) {
      if (!BuildConditions()) return false;
      // Without any history there is nothing to show.
      if (m_conditions.empty()) {
        eventviews::ShowStatementError("There are no histories.", "SELECT DISTINCT Ident From Histories ORDER BY Ident");
        return false;
      }
      kind = 11;
    } else {
      kind = 9;
    }
    m_sql = sql;
    m_unit = unit;
    std::string plain = unit;
    // IdentFilter reads an entry index from a copy of the unit text. INT_MIN means no index, and
    // an index outside m_conditions falls back to entry 0.
    const int entry = CVisView::IdentFilter(plain, 1);
    m_entry = entry == INT_MIN ? 0 : entry;
    if (m_entry < 0 || m_entry >= static_cast<int>(m_conditions.size())) m_entry = 0;
    // Only list mode adds a WHERE clause, holding the chosen history's condition.
    if (!m_conditions.empty()) m_sql = WithCondition(m_sql, m_conditions[static_cast<std::size_t>(m_entry)]);
  }
  // The old graph leaves the drawing before the new one is added, so the drawing holds one event
  // graph.
  if (m_graph != nullptr) m_drawing->Del(m_graph);
  m_graph = new Vis2EventGraph(kind, 0);
  m_drawing->Add(m_graph);
  m_graph->SetData(m_db, m_sql, m_codes, m_unit);
  m_graph->SetXUnit(m_measureUnit);
  m_graph->Select(1);
  // From here on the viewer owns the drawing, which is what the destructor checks.
  SetDrawing(m_drawing);
  Viewport()->update();
  return true;
}

// ---- Drawing

void CEventsView::OnDraw(draw::DC* dc) {
  const ui::WaitCursor wait;
  if (m_graph != nullptr) {
    const int kind = m_graph->Kind();
    // Kinds 9 and 10 fit the width and all others fit the whole window; the viewer's zoom is
    // changed only when it differs from that choice.
    const int zoom = kind == 9 || kind == 10 ? VisViewer::kFitWidth : VisViewer::kFitWindow;
    if (Viewer()->GetZoomType() != zoom) {
      if (zoom == VisViewer::kFitWidth) Viewer()->OnZoomFitwinhorizontaly();
      else Viewer()->OnZoomFitwindow();
    }
    m_graph->FitToWindow(Viewport()->width(), Viewport()->height());
  }
  CVisView::OnDraw(dc);
}

void CEventsView::OnSize(int cx, int cy) {
  // The graph is refit only when both sizes lie from 1 to 1279; other sizes leave it as it was.
  if (m_graph != nullptr && cx >= 1 && cx <= 1279 && cy >= 1 && cy <= 1279) m_graph->FitToWindow(cx, cy);
  CVisView::OnSize(cx, cy);
}

// ---- Following the other views

void CEventsView::SetGraphKind(int kind, bool ageLabels) {
  m_graph->SetKind(kind);
  m_graph->SetXLabelsOn(ageLabels);
}

void CEventsView::SwitchEntry(const SelectionHint& hint) {
  const int entry = hint.entry;
  // The statement holds the current entry's condition text, so swapping that text switches
  // history. For example, unit "A" with entry 3 gives m_unit "A[3]". An equal or unknown entry
  // only reloads.
  if (entry != m_entry && entry >= 0 && entry < static_cast<int>(m_conditions.size())) {
    m_sql = ReplaceCondition(m_sql, m_conditions[static_cast<std::size_t>(m_entry)],
                             m_conditions[static_cast<std::size_t>(entry)]);
    m_entry = entry;
    m_graph->SetSql(m_sql);
    m_unit = std::string(hint.unit != nullptr ? hint.unit : "") + "[" + std::to_string(entry) + "]";
  }
  m_graph->LoadData(m_unit);
}

void CEventsView::LoadForHint(ui::View* sender, const SelectionHint& hint) {
  const int kind = m_graph->Kind();
  const std::string hintUnit = hint.unit != nullptr ? hint.unit : "";
  // Events graphs, kinds outside 9 to 12, just load the hinted unit.
  if (!HistoryKind(kind)) {
    m_unit = hintUnit;
    m_graph->LoadData(m_unit);
    return;
  }
  bool senderAge = true;
  const bool fromGraphs = eventviews::MultiGraphAxis(sender, senderAge);
  // A multi-graph view on the other axis flips the history kind, with reloading forced. Toward
  // working age, 10 becomes 9 and any other kind becomes 11; toward calendar time, 9 becomes 10
  // and any other becomes 12.
  if (fromGraphs && senderAge != m_ageAxis) {
    m_ageAxis = senderAge;
    m_graph->SetForceReload(true);
    if (m_ageAxis) SetGraphKind(kind == 10 ? 9 : 11, true);
    else SetGraphKind(kind == 9 ? 10 : 12, false);
    // List kinds keep their own unit text with its entry, while kinds 9 and 10 take the hinted
    // unit.
    m_graph->LoadData(m_graph->Kind() >= 11 ? m_unit : hintUnit);
    return;
  }
  // From the multi-graph view, a list graph follows only hints that name an entry.
  if (fromGraphs && kind >= 11) {
    if (hint.HasEntry()) SwitchEntry(hint);
    return;
  }
  if (!fromGraphs && hint.HasEntry() && !m_conditions.empty()) {
    SwitchEntry(hint);
    return;
  }
  // A single-history graph that already shows the hinted unit is not reloaded.
  if ((kind == 9 || kind == 10) && dao::SameName(m_unit, hintUnit)) return;
  m_unit = hintUnit;
  m_graph->LoadData(kind >= 11 ? m_unit : hintUnit);
}

void CEventsView::PlaceLine(ui::View* sender, const SelectionHint& hint) {
  const int kind = m_graph->Kind();
  const std::string unit = hint.unit != nullptr ? hint.unit : "";
  bool senderAge = true;
  const bool fromGraphs = eventviews::MultiGraphAxis(sender, senderAge);
  double x = 0;
  try {
    // Kinds 0 and 8 are the events graphs. On calendar time, x is the Date of the unit's last
    // event at or before the hinted age, or failing that its first later event.
    if (kind == 0 || kind == 8) {
      if (m_ageAxis) {
        if (!hint.HasAge()) return;
        x = hint.workingAge;
      } else {
        if (!hint.HasAge()) return;
        const std::string before = "SELECT Date FROM Events WHERE Ident=" + Quoted(unit) +
                                   " AND WorkingAge<=" + Number(hint.workingAge);
        const std::string after = "SELECT Date FROM Events WHERE Ident=" + Quoted(unit) +
                                  " AND WorkingAge>" + Number(hint.workingAge);
        if (!eventviews::LastValue(*m_db, before, "Date", x) && !eventviews::FirstValue(*m_db, after, "Date", x))
          return;
      }
    } else if (m_ageAxis) {
      // A multi-graph hint with a date, or without an age, puts a list graph's line at the first
      // WorkingAge of its statement.
      if (fromGraphs && kind == 11 && (hint.date != nullptr || !hint.HasAge())) {
        if (!eventviews::FirstValue(*m_db, m_sql, "WorkingAge", x)) return;
      } else if (fromGraphs && kind == 9 && !hint.HasAge()) {
        // A single history given no age starts at its first Histories row.
        const std::string sql = "SELECT Date,WorkingAge FROM Histories WHERE Ident=" + Quoted(unit) +
                                " ORDER BY Date,WorkingAge,HN,Precedence ASC";
        if (!eventviews::FirstValue(*m_db, sql, "WorkingAge", x)) return;
      } else {
        if (!hint.HasAge()) return;
        x = hint.workingAge;
      }
    } else if (kind == 9 || kind == 11) {
      if (!hint.HasAge()) return;
      x = hint.workingAge;
    } else if (kind == 10) {
      // Calendar x values are day numbers from TextToCalendarDays; a date it cannot read places no
      // line.
      if (hint.date != nullptr) {
        const auto days = TextToCalendarDays(hint.date);
        if (!days) return;
        x = *days;
      } else {
        if (!hint.HasAge()) return;
        x = hint.workingAge;
      }
    } else {  // kind 12
      // For kind 12, a multi-graph hint with a date or without an age, and with no covariate,
      // takes the first Date of the statement.
      if (fromGraphs && (hint.date != nullptr || !hint.HasAge()) && hint.covariate == nullptr) {
        if (!eventviews::FirstValue(*m_db, m_sql, "Date", x)) return;
      } else {
        if (hint.date == nullptr) return;
        const auto days = TextToCalendarDays(hint.date);
        if (!days) return;
        x = *days;
      }
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  m_graph->SetSelectedX(x);
}

void CEventsView::OnUpdate(ui::View* sender, std::intptr_t hintValue, ui::Hint* hintObject) {
  // While a hint is being handled or broadcast from here, any further update is ignored entirely,
  // including the base class's handling.
  if (m_updating) return;
  m_updating = true;
  const SelectionHint* hint = SelectionHint::From(hintValue);
  // Only hints that name a unit move the graph. Data is loaded before the line is placed because
  // LoadForHint may change the kind that PlaceLine reads.
  if (hint != nullptr && m_graph != nullptr && hint->unit != nullptr) {
    LoadForHint(sender, *hint);
    PlaceLine(sender, *hint);
    // In the events window, the unit box shows the unit and the splitter's top-left pane becomes
    // active.
    if (m_ownToolbar) {
      eventviews::SelectText(m_unitBox, m_unit);
      if (ui::ChildFrame* frame = GetParentFrame())
        if (auto* splitter = dynamic_cast<ui::Splitter*>(frame->widget())) splitter->SetActivePane(0, 0);
    }
  }
  CVisView::OnUpdate(sender, hintValue, hintObject);
  Viewport()->update();
  m_updating = false;
}

void CEventsView::Broadcast(const SelectionHint& hint) {
  m_updating = true;
  if (ui::Document* doc = GetDocument()) doc->UpdateAllViews(this, hint.AsHint());
  m_updating = false;
}

// ---- The user's choices

void CEventsView::OnLButtonDown(unsigned flags, QPoint point) {
  if (Viewer()->GetMode() == VisViewer::kSelect && m_graph != nullptr && GetDrawing() != nullptr) {
    const MouseStatus status = Viewer()->GetMStatus(flags, draw::Point(point.x(), point.y()));
    const MouseAction action = GetDrawing()->OnMouse(status);
    // Only a hit on one of this graph's items, at index 0 or above, sends a hint.
    if (action.target == m_graph && action.index >= 0) {
      SelectionHint hint;
      const std::string event = m_graph->GetSelectedEvent();
      // The hint holds pointers into event, unit and date, which live until Broadcast returns.
      hint.event = event.c_str();
      std::string unit = m_unit;
      const int kind = m_graph->Kind();
      if (kind == 11 || kind == 12) hint.entry = CVisView::IdentFilter(unit, 2);
      hint.unit = unit.c_str();
      std::string date;
      bool send = true;
      if (m_ageAxis) {
        hint.workingAge = m_graph->SelectedX();
      } else {
        // On calendar time, the hint also needs the working age of this unit's event at the
        // selected date; if no such row exists, nothing is sent.
        date = CalendarDaysToText(false, m_graph->SelectedX());
        hint.date = date.c_str();
        try {
          auto rs = m_db->OpenRecordset("SELECT WorkingAge FROM Events WHERE Ident=" + Quoted(unit) + " AND Date=#" +
                                        date + "#");
          if (rs->IsEOF()) {
            sys::MessageBox("Unable to read value of the field 'WorkingAge'", sys::MB_OK | sys::MB_ICONSTOP);
            send = false;
          } else {
            hint.workingAge = DBField(rs.get(), "WorkingAge");
          }
        } catch (const dao::Exception& e) {
          sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
          send = false;
        }
      }
      if (send) Broadcast(hint);
    }
  }
  CVisView::OnLButtonDown(flags, point);
}

void CEventsView::OnSelectUnit(int index) {
  if (!m_ownToolbar) {
    // Under the multi-graph view, the choice is passed on to that view.
    eventviews::MultiGraphPick(*this, true, index);
    return;
  }
  if (m_unitBox == nullptr || index < 0 || index >= m_unitBox->count()) return;
  const std::string unit = m_unitBox->itemText(index).toStdString();
  SelectionHint hint;
  hint.unit = unit.c_str();
  try {
    double age = 0;
    if (eventviews::FirstValue(*m_db, "SELECT WorkingAge FROM Events WHERE Ident=" + Quoted(unit), "WorkingAge", age))
      hint.workingAge = age;
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
  }
  Broadcast(hint);
  // Broadcast tells the other views; this view then applies the hint itself through a direct
  // OnUpdate call, made after m_updating is cleared.
  OnUpdate(this, hint.AsHint(), nullptr);
}

void CEventsView::OnSelectAxis(int index) {
  if (!m_ownToolbar) {
    eventviews::MultiGraphPick(*this, false, index);
    return;
  }
  const bool age = index == 0;
  if (age == m_ageAxis || m_graph == nullptr) return;
  m_ageAxis = age;
  SelectionHint hint;
  hint.unit = m_unit.c_str();
  std::string date;
  try {
    // The unit's first event row supplies the age, and on calendar time also the date. A database
    // error only shows its message, and the axis still switches.
    auto rs = m_db->OpenRecordset("SELECT Date, WorkingAge FROM Events WHERE Ident=" + Quoted(m_unit));
    if (!rs->IsEOF()) {
      hint.workingAge = DBField(rs.get(), "WorkingAge");
      if (!m_ageAxis) {
        date = static_cast<std::string>(DBField(rs.get(), "Date"));
        hint.date = date.c_str();
      }
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  m_graph->SetForceReload(true);
  // Kind 0 is the events graph on working age and kind 8 the one on calendar time.
  SetGraphKind(m_ageAxis ? 0 : 8, m_ageAxis);
  Broadcast(hint);
  OnUpdate(this, hint.AsHint(), nullptr);
}

// ---- Printing

bool CEventsView::OnPreparePrinting(ui::PrintInfo& info) {
  // The graph is printed on a single page.
  info.SetMaxPage(1);
  const bool ok = CVisView::OnPreparePrinting(info);
  info.m_nNumPreviewPages = 1;
  return ok;
}

void CEventsView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  if (m_graph != nullptr && dc != nullptr) {
    // A page holds as many band items of the graph's height as fit in the printed height less one
    // inch. For example, 10500 mils gives 10 whole inches, and (10000 - 1000) / 300 gives 30 items
    // of height 300; both values are at least 1.
    m_bandItemHeight = std::max(1, m_graph->Size().cy);
    const int inches = ui::PrintedHeightMils(*dc) / 1000;
    m_bandItemsPerPage = std::max(1, (inches * 1000 - 1000) / m_bandItemHeight);
  }
  CVisView::OnBeginPrinting(dc, info);
}
