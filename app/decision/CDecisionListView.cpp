/*
 * Hosts one list control and hands its column clicks, column resizes and double clicks to
 * whichever list manager is current, either the unit list or the unit details. SetViewType chooses
 * that manager, initialises it only when the view type changes and keys it with the unit and key
 * names. Those names, with m_viewType, drive printing. OnPreparePrinting builds the statement
 * through PrintStatement. The unit view then draws its own pages in PrintUnitPage, three records
 * each, while the other views hand the statement to a table printer. That printer lives in
 * m_printer from preparation until OnEndPrinting or a failed preparation.
 */
#include "app/decision/CDecisionListView.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <exception>

#include "app/dataviews/CDaoTablePrinter.h"
#include "app/decision/DecisionSql.h"
#include "app/shell/CTLDataDoc.h"
#include "common/ExceptionReport.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/draw/DC.h"
#include "platform/draw/Font.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Notify.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTitle.h"

namespace {

// Printed unit pages hold three records, so 7 records take (7 + 2) / 3 = 3 pages, and page p
// starts at record (p - 1) * 3.
constexpr int kRecordsPerPage = 3;

// The height is the point size converted to device pixels and passed negated; 12 points at 300 dpi
// gives 12 * 300 / 72 = 50, passed as -50.
draw::Font ArialFont(int points, int dpi, int weight) {
  return draw::Font(-draw::MulDiv(points, dpi, 72), 0, 0, 0, weight, false, false, false, draw::ANSI_CHARSET, 0, 0, 0,
                    0, "Arial");
}

}  // namespace

// Each notification handler does nothing while no manager is current.
CDecisionListView::CDecisionListView() : ui::ListView(new CListCtrlX) {
  EnableStandardPrinting();
  for (unsigned id : {ui::ID_FILE_PRINT, ui::ID_FILE_PRINT_PREVIEW})
    OnUpdateCommand(id, [this](ui::CmdUI& cmdUI) {
      // The database and report-lists views have no printing path in PrintStatement, so their
      // print commands stay disabled.
      cmdUI.Enable(m_viewType != kDatabaseType && m_viewType != kReportListsType);
    });
  OnNotify(kControlId, ui::LVN_COLUMNCLICK, [this](ui::NotifyInfo& info) {
    if (m_current != nullptr) m_current->OnColumnClick(info.subItem);
  });
  OnNotify(kControlId, ui::HDN_ENDTRACK, [this](ui::NotifyInfo& info) {
    // The width read back after a resize is stored per column by the current manager.
    if (m_current != nullptr) m_current->StoreColumnWidth(info.subItem, GetListCtrl().GetColumnWidth(info.subItem));
  });
  OnNotify(kControlId, ui::NM_DBLCLK, [this](ui::NotifyInfo&) {
    if (m_current != nullptr) m_current->OnDoubleClick();
  });
}

CDecisionListView::~CDecisionListView() {
  // The managers' image lists go before the control does.
  GetListCtrl().SetImageList(nullptr, ui::LVSIL_SMALL);
  GetListCtrl().SetImageList(nullptr, ui::LVSIL_NORMAL);
}

void CDecisionListView::OnInitialUpdate() {
  ui::ListView::OnInitialUpdate();
  // A document of another class leaves m_doc and m_database null; ShowModelReport and
  // OnPreparePrinting check m_database before use.
  m_doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  m_database = m_doc != nullptr ? &m_doc->GetDataBase() : nullptr;
  GetListCtrl().SetExtendedStyle(ui::LVS_EX_FULLROWSELECT);
  m_current->Initialize(m_doc, m_database, &GetListCtrl(), m_viewType, std::nullopt);
}

// A manager is reinitialised only when the type differs from the stored one, so repeated calls
// with the same type just re-key it. m_integrated is stored for every type and is later passed by
// Refresh.
void CDecisionListView::SetViewType(int viewType, const std::optional<std::string>& unit,
                                    const std::optional<std::string>& key, const std::optional<std::string>& integrated) {
  m_integrated = integrated;
  switch (viewType) {
    case kDatabaseType:
    case kReportListsType:
      m_unitName.clear();
      m_keyName.clear();
      // These two types reinitialise whichever manager is current without switching it, and clear
      // the names used by printing.
      if (viewType != m_viewType) {
        m_current->Initialize(m_doc, m_database, &GetListCtrl(), viewType, integrated);
        m_viewType = viewType;
      }
      return;
    case kModelType:
    case kReportListType:
    case kIntegratedModelType:
      m_current = &m_unitList;
      if (viewType != m_viewType) {
        // The key is emptied before reinitialising, and every call of this case ends by setting
        // the new key, whether the type changed or not.
        m_unitList.SetKey("", "", std::nullopt);
        m_unitList.Initialize(m_doc, m_database, &GetListCtrl(), viewType, integrated);
        m_viewType = viewType;
      }
      m_unitName = unit.value_or("");
      m_keyName = key.value_or("");
      // The unit list is keyed by the key name alone; the unit name is kept only for the print
      // title.
      m_unitList.SetKey(m_keyName, "", integrated);
      return;
    case kUnitType:
      m_current = &m_unitDetails;
      m_unitName = unit.value_or("");
      m_keyName = key.value_or("");
      // The details need their columns before the rows come.
      if (viewType != m_viewType) {
        m_unitDetails.SetKey("", "", std::nullopt);
        m_unitDetails.Initialize(m_doc, m_database, &GetListCtrl(), viewType, integrated);
        m_viewType = viewType;
      }
      m_unitDetails.SetKey(m_unitName, m_keyName, integrated);
      return;
    default:
      // An unknown type forgets the type and names but leaves m_current pointing at the last
      // manager.
      m_viewType = kNoViewType;
      m_unitName.clear();
      m_keyName.clear();
  }
}

void CDecisionListView::Refresh() {
  // Only the four keyed view types refresh; the database and report-lists views do nothing here.
  switch (m_viewType) {
    case kModelType:
    case kUnitType:
    case kReportListType:
    case kIntegratedModelType:
      if (m_current != nullptr) m_current->Refresh(m_integrated);
      return;
    default:
      return;
  }
}

void CDecisionListView::ShowModelReport() {
  if (m_current == nullptr || m_database == nullptr) return;
  std::vector<std::string> units, models;
  m_current->GetSelectedUnits(units, models, nullptr);
  if (units.empty() || models.empty()) return;
  // Only the first selected unit and model are used, and the report opens only if the database
  // prepared it.
  if (m_database->MakeModelReportReady(units.front(), models.front())) m_current->ShowModelReport();
}

// True only for a non-empty selection in which every row has the first row's non-empty model name
// and an integrated name equal to the first ignoring case; models {M, M} with integrated {x, X}
// pass, models {M, ""} fail. Models and integrated names are indexed by the positions of the
// units.
bool CDecisionListView::CanViewModelReport() {
  if (m_current == nullptr) return false;
  std::vector<std::string> units, models, integrated;
  m_current->GetSelection(units, models, integrated);
  // A row without a model name counts as different.
  if (units.empty()) return false;
  for (size_t i = 0; i < units.size(); ++i)
    if (models[i].empty() || models[i] != models[0] || strcasecmp(integrated[i].c_str(), integrated[0].c_str()) != 0)
      return false;
  return true;
}

// Gives the text of one cell of the control, or nothing when the row or column lies past the
// control's items or columns or the text is empty.
std::optional<std::string> CDecisionListView::IntegratedNameInList(int row, int column) const {
  const ui::ListCtrl& list = GetListCtrl();
  if (row >= list.GetItemCount() || column >= list.GetColumnCount()) return std::nullopt;
  std::string name = list.GetItemText(row, column);
  if (name.empty()) return std::nullopt;
  return name;
}

// Fills sql and, except for the unit view, title, then makes sure the statement returns at least
// one row. Every failure is shown to the user or reported and returns false.
bool CDecisionListView::PrintStatement(std::string& sql, std::string& title) {
  dao::Database& db = *m_database->GetDaoDatabase();
  if (!decision_sql::HasTextField(db, "Decisions", "ModelName")) {
    sys::MessageBox("Please create a field in Decisions table, ModelName as Field Name,\nset Data Type text,size 50, "
                    "And\nset yes for the attribute \"Allow Zero Length\".");
    return false;
  }
  try {
    switch (m_viewType) {
      case kModelType:
        sql = m_unitList.ModelUnitsStatement(m_keyName, IntegratedNameInList(0, 2), kModelType);
        title = "Short Decision Report     CBM Model: " + m_keyName;
        break;
      case kUnitType:
        // For the unit view the statement comes from the details query, with the integrated name
        // read from row 2, column 1 of the list; title is left as it was.
        if (!BuildUnitDetailsQuery(db, sql, m_keyName, m_unitName, m_viewType, false, nullptr,
                                   IntegratedNameInList(2, 1)))
          return false;
        break;
      case kReportListType: {
        const std::optional<std::string> statement = m_unitList.ReportListStatement(m_keyName);
        if (!statement) return false;
        sql = *statement;
        title = "Short Decision Report     Report List: " + m_keyName;
        break;
      }
      case kIntegratedModelType:
        sql = m_unitList.ModelUnitsStatement(m_keyName, std::nullopt, kIntegratedModelType);
        title = "Short Decision Report     Integrated Model: " + m_keyName;
        break;
      default:
        sys::MessageBox("Unknown view type found");
        return false;
    }
    // Only the UnitName column is read, just to learn whether any row comes back.
    if (decision_sql::ReadRows(db, sql, {"UnitName"}).empty()) {
      sys::MessageBox(sys::strprintf("Cannot find the unit (%s) with model name (%s) in Decisions Table,\nplease supply "
                                     "the Model Name information for unit %s in Decsions table.",
                                     m_unitName.c_str(), m_keyName.c_str(), m_unitName.c_str()));
      return false;
    }
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return true;
}

bool CDecisionListView::OnPreparePrinting(ui::PrintInfo& info) {
  if (m_database == nullptr) return false;
  std::string sql, title;
  if (!PrintStatement(sql, title)) return false;
  // The job, and the PDF file proposed for it, are named after what is
  // printed.
  const std::string subject = m_viewType == kUnitType ? m_unitName + " of " + m_keyName : m_keyName;
  ui::SetPrintTitle(*this, subject + " - Short Decision Report");
  // The unit view prints its own pages, so its page count is fixed here from the row count.
  // m_printer stays empty, which sends OnPrint to PrintUnitPage.
  if (m_viewType == kUnitType) {
    const long records =
        static_cast<long>(decision_sql::ReadRows(*m_database->GetDaoDatabase(), sql, {"UnitName"}).size());
    info.SetMaxPage(static_cast<unsigned>((records + kRecordsPerPage - 1) / kRecordsPerPage));
    info.m_nCurPage = 1;
    info.m_nNumPreviewPages = 1;
  } else {
    // Other views get a table printer, whose page count is set in OnBeginPrinting.
    m_printer = std::make_unique<CDaoTablePrinter>(*m_database->GetDaoDatabase(), sql);
    m_printer->SetSoftwareLine("TALVO Software");
    m_printer->SetTitle(title);
    m_printer->SetDateFlag(true);
    // Each page names its units, also the pages of the columns further right.
    m_printer->SetRepeatFirstColumn(true);
  }
  if (DoPreparePrinting(info)) return true;
  // A refused preparation drops the printer so no stale one is reused by a later job.
  m_printer.reset();
  return false;
}

void CDecisionListView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  if (m_printer) {
    const int pages = m_printer->BeginPrinting(dc, static_cast<int>(std::size(kPrintedFields)), kPrintedFields);
    // A negative page count from the printer is clamped to zero.
    info.SetMaxPage(static_cast<unsigned>(std::max(pages, 0)));
  }
}

void CDecisionListView::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  if (m_printer) m_printer->PrintPage(static_cast<int>(info.m_nCurPage));
  else if (m_viewType == kUnitType) PrintUnitPage(*dc, info.m_nCurPage);
}

void CDecisionListView::OnEndPrinting(draw::DC*, ui::PrintInfo&) { m_printer.reset(); }

// The query is run again for every page. Page p draws records (p - 1) * 3 onward and draws nothing
// when they lie past the end. Rows are placed in units of L: the software line at the top, the
// heading from 2 L to 3.3 L and the records from 4 L.
void CDecisionListView::PrintUnitPage(draw::DC& dc, unsigned page) {
  if (m_unitName.empty()) {
    sys::MessageBox("unitName is empty");
    return;
  }
  dao::Database& db = *m_database->GetDaoDatabase();
  const std::optional<std::string> integrated = IntegratedNameInList(2, 1);
  std::string sql, timeLabel;
  std::vector<std::vector<std::string>> records;
  static const std::vector<std::string> kFields{"ModelName",        "Decision",       "TimeToReplace",
                                                "HistoryStartDate", "SampleDate",     "DecisionDate",
                                                "UnitWorkingAge",   "HistoryWorkingAge", "CompositeCovar",
                                                "DecisionType",     "CurrentStatus",  "UnitName"};
  try {
    if (!BuildUnitDetailsQuery(db, sql, m_keyName, m_unitName, m_viewType, false, &timeLabel, integrated)) return;
    records = decision_sql::ReadRows(db, sql, kFields);
  } catch (const std::exception& e) {
    ReportError(e);
    return;
  }
  const size_t first = static_cast<size_t>(page - 1) * kRecordsPerPage;
  if (first >= records.size()) return;
  const int dpi = dc.GetDeviceCaps(draw::LOGPIXELSY);
  const draw::Font title = ArialFont(14, dpi, 700);
  const draw::Font body = ArialFont(12, dpi, draw::FW_NORMAL);
  const int saved = dc.SaveDC();
  dc.SetMapMode(draw::MM_TEXT);
  dc.SetBkMode(draw::TRANSPARENT);
  dc.SelectObject(&body);
  // The page keeps the printed reports' margin on every side; the columns
  // are laid out for a 300 dpi printer, scaled to the device and centred,
  // and keep within the margins on narrow paper.
  const draw::Rect area = ui::PrintedArea(dc);
  const int dpiX = dc.GetDeviceCaps(draw::LOGPIXELSX);
  const auto X = [dpiX](int at300) { return draw::MulDiv(at300, dpiX, 300); };
  // Rows one and a half lines high, closer where the heading and three
  // records would not fit the paper.
  constexpr int kRowsPerPage = 4 + kRecordsPerPage * 13;
  // 4 heading lines plus 13 rows per record make 43 rows. With text 50 high and an area 3000 high,
  // 1.5 * 50 = 75 is cut to 3000 / 43 = 69.
  const int L = std::min(static_cast<int>(dc.GetTextExtent("Ay").cy * 1.5), (area.bottom - area.top) / kRowsPerPage);
  constexpr unsigned kCentred = draw::DT_CENTER | draw::DT_VCENTER | draw::DT_SINGLELINE | draw::DT_NOPREFIX;
  draw::Rect software(area.left, area.top, area.right, area.top + L);
  dc.DrawText("TALVO Software", &software, kCentred);
  draw::Rect heading(area.left, area.top + 2 * L, area.right, area.top + static_cast<int>(3.3 * L));
  const std::time_t now = std::time(nullptr);
  char stamp[64] = {};
  std::strftime(stamp, sizeof stamp, "%I:%M %p %b %d, %Y", std::localtime(&now));
  // The stamp is measured while the body font is selected, matching the font it is drawn in
  // further down.
  const int stampWidth = dc.GetTextExtent(stamp).cx;
  dc.SelectObject(&title);
  const std::string headline = "Short Decision Report     Unit: " + records[first][11];
  // The title is centred unless it would run into the time beside it.
  const int headlineWidth = dc.GetTextExtent(headline).cx;
  const int middle = (area.left + area.right) / 2;
  // Centred only if the right half of the headline plus a gap of X(20) ends left of the stamp; at
  // 600 dpi the gap is 40 device units.
  const bool centred = middle + (headlineWidth + 1) / 2 + X(20) <= heading.right - stampWidth;
  dc.DrawText(headline, &heading, centred ? kCentred : (kCentred & ~draw::DT_CENTER) | draw::DT_LEFT);
  dc.SelectObject(&body);
  dc.DrawText(stamp, &heading, draw::DT_RIGHT | draw::DT_VCENTER | draw::DT_SINGLELINE | draw::DT_NOPREFIX);
  // The labels follow the record order except that the integrated name is inserted second. The
  // trailing blank row separates one record from the next.
  const std::vector<std::string> labels{"Model Name",          "Integrated Model Name", "Decision",
                                        timeLabel,             "History Start Date",    "Sample Date",
                                        "Decision Date",       "Unit W. Age",           "History W. Age",
                                        "Composite Covariate", "Decision Type",         "Current Status",
                                        " "};
  constexpr unsigned kLeft = draw::DT_LEFT | draw::DT_VCENTER | draw::DT_SINGLELINE | draw::DT_NOPREFIX;
  int y = area.top + 4 * L;
  for (size_t r = first; r < std::min(records.size(), first + kRecordsPerPage); ++r) {
    const std::vector<std::string>& record = records[r];
    // record[11], the unit name, is not listed here; it appears only in the headline.
    const std::vector<std::string> values{record[0], integrated.value_or(""), record[1], record[2], record[3],
                                          record[4], record[5],  record[6],   record[7], record[8],
                                          record[9], record[10], " "};
    for (size_t row = 0; row < labels.size(); ++row, y += L) {
      // At 300 dpi the label column runs from 1200 left of the middle to 100 right of it, and the
      // value column from there to 1200 right. Both are clipped to the printed area.
      draw::Rect label(std::max(area.left, middle - X(1200)), y, middle + X(100), y + L);
      draw::Rect value(middle + X(100), y, std::min(area.right, middle + X(1200)), y + L);
      dc.DrawText(labels[row], &label, kLeft);
      dc.DrawText(values[row], &value, kLeft);
    }
  }
  // Restoring the saved state also brings back the font and modes that were selected before this
  // page was drawn.
  dc.RestoreDC(saved);
}
