/*
 * Drives the scatter window. The dialog bar lists the database's tables and then its stored
 * queries, fills both field boxes with the numeric fields of the chosen one, and on Show hands the
 * four choices to the view. ShowPoints rebuilds the graph from scratch, loads the points through
 * LoadPointsFromTable and sets the axes from the ranges it returns. The bar needs SetTarget before
 * FillTableList, which OnInitialUpdate provides once the document is known.
 */
#include "app/dataviews/CTabXYView.h"

#include <QWidget>

#include "app/dataviews/DataViewIds.h"
#include "app/dataviews/Vis2Covariate.h"
#include "app/shell/CTLDataDoc.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WaitCursor.h"
#include "plotlib/PlotResources.h"
#include "plotlib/Vis2Graph.h"
#include "plotlib/Vis2PointArray.h"
#include "plotlib/Vis2Text.h"
#include "plotlib/Vis2Tools.h"
#include "plotlib/VisViewer.h"

using namespace dataviews;

namespace {

// Autoincrement fields are left out even when integer typed; only byte, integer, long, single and
// double count as numeric.
bool IsNumeric(const dao::FieldInfo& field) {
  if (field.attributes & dao::dbAutoIncrField) return false;
  const int t = field.type;
  return t == dao::dbByte || t == dao::dbInteger || t == dao::dbLong || t == dao::dbSingle || t == dao::dbDouble;
}

}  // namespace

// ---- The dialog bar ----

CDlgBarTabXY::CDlgBarTabXY() {
  OnNotify(IDC_XY_TABLE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnTableChanged(); });
  OnCommand(IDC_XY_SHOW, [this] { OnShow(); });
}

bool CDlgBarTabXY::OnInitDialog() {
  m_tables.SubclassDlgItem(IDC_XY_TABLE, this);
  m_horizontalList.SubclassDlgItem(IDC_XY_HORIZONTAL, this);
  m_verticalList.SubclassDlgItem(IDC_XY_VERTICAL, this);
  ui::DialogBar::OnInitDialog();
  // Filling waits until SetTarget has supplied both database and view; OnInitialUpdate fills the
  // list later.
  if (m_database != nullptr && m_view != nullptr) FillTableList();
  return true;
}

void CDlgBarTabXY::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_CBString(dx, IDC_XY_TABLE, m_table);
  ui::DDX_CBString(dx, IDC_XY_HORIZONTAL, m_horizontal);
  ui::DDX_CBString(dx, IDC_XY_VERTICAL, m_vertical);
  ui::DDX_Text(dx, IDC_XY_CONDITION, m_condition);
}

void CDlgBarTabXY::FillTableList() {
  UpdateData(false);
  m_tables.ResetContent();
  std::vector<std::string> tables, queries;
  // The counts let OnTableChanged tell a table from a query by position, since the tables are
  // added first.
  m_tableCount = m_database->GetTableList(tables);
  m_queryCount = m_database->GetQueriesList(queries);
  for (const std::string& name : tables) m_tables.AddString(name);
  for (const std::string& name : queries) m_tables.AddString(name);
  if (m_tables.GetCount() > 0) {
    m_tables.SetCurSel(0);
    OnTableChanged();
  }
}

void CDlgBarTabXY::OnTableChanged() {
  UpdateData(true);
  m_horizontalList.ResetContent();
  m_verticalList.ResetContent();
  const int chosen = m_tables.GetCurSel();
  // With nothing chosen, both field choices are cleared and the database is not touched.
  if (chosen < 0) {
    m_horizontal.clear();
    m_vertical.clear();
    UpdateData(false);
    return;
  }
  const std::string name = m_tables.GetLBText(chosen);
  int added = 0;
  try {
    std::vector<dao::FieldInfo> fields;
    // Indices below m_tableCount are tables; e.g. with 3 tables and 2 queries, index 3 is the
    // first query.
    if (chosen < m_tableCount) {
      dao::TableDef def(*m_database->GetDaoDatabase());
      def.Open(name);
      for (int i = 0; i < def.GetFieldCount(); ++i) fields.push_back(def.GetFieldInfo(i));
    } else {
      dao::QueryDef def(*m_database->GetDaoDatabase());
      def.Open(name);
      for (int i = 0; i < def.GetFieldCount(); ++i) fields.push_back(def.GetFieldInfo(i));
    }
    for (const dao::FieldInfo& field : fields) {
      if (!IsNumeric(field)) continue;
      m_horizontalList.AddString(field.name);
      m_verticalList.AddString(field.name);
      ++added;
    }
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK);
    m_horizontalList.ResetContent();
    m_verticalList.ResetContent();
    added = 0;
  }
  m_table = name;
  // The defaults pick two different fields when possible: the first as horizontal and the second
  // as vertical, or the only field for both.
  if (added > 0) {
    m_horizontal = m_horizontalList.GetLBText(0);
    m_vertical = m_verticalList.GetLBText(added > 1 ? 1 : 0);
  } else {
    m_horizontal.clear();
    m_vertical.clear();
  }
  UpdateData(false);
  m_tables.SetCurSel(chosen);
  m_horizontalList.SetCurSel(added > 0 ? 0 : -1);
  // The vertical index follows the default above: 0 fields give -1 (no selection), 1 gives 0, and
  // 2 or more give 1.
  m_verticalList.SetCurSel(added > 1 ? 1 : added - 1);
}

void CDlgBarTabXY::OnShow() {
  if (m_view == nullptr) return;
  // Reads the controls first, so a condition typed but not yet exchanged is used.
  UpdateData(true);
  m_view->ShowPoints(m_table, m_horizontal, m_vertical, m_condition);
}

void CDlgBarTabXY::OnSize(int cx, int) {
  // The condition reaches to 4 units before the right edge; "Show" stands there.
  QWidget* condition = GetDlgItem(IDC_XY_CONDITION);
  QWidget* show = GetDlgItem(IDC_XY_SHOW);
  if (condition == nullptr || show == nullptr) return;
  // 4 * w / 4 is exactly w, the average character width; e.g. with w 7, the condition ends 7
  // pixels before cx and Show's right edge sits at that same line.
  const int margin = 4 * fontMetrics().averageCharWidth() / 4;
  // On a very narrow bar the condition keeps a width of at least 10 and Show never moves left of
  // 0.
  condition->resize(std::max(10, cx - margin - condition->x()), condition->height());
  show->move(std::max(0, cx - margin - show->width()), show->y());
}

// ---- The view ----

CTabXYView::CTabXYView() = default;
CTabXYView::~CTabXYView() = default;

bool CTabXYView::OnCreate() {
  if (!CVisView::OnCreate()) return false;
  CreateToolBar(IDR_VISVIEW, dataviews::kViewerButtons, static_cast<int>(std::size(dataviews::kViewerButtons)));
  m_bar = new CDlgBarTabXY;
  // On failure the bar is deleted here and the view fails creation, leaving m_bar null.
  if (!m_bar->Create(GetParentFrame(), IDD_TABXY_BAR, IDD_TABXY_BAR)) {
    delete m_bar;
    m_bar = nullptr;
    return false;
  }
  return true;
}

void CTabXYView::OnInitialUpdate() {
  CVisView::OnInitialUpdate();
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (m_bar != nullptr && doc != nullptr) {
    m_bar->SetTarget(&doc->GetDataBase(), this);
    m_bar->FillTableList();
  }
  // A fresh drawing is made at each initial update; no graph exists until ShowPoints calls
  // NewGraph.
  m_drawing = new Vis2Tools;
  SetDrawing(m_drawing);
  m_graph = nullptr;
}

void CTabXYView::NewGraph() {
  if (m_drawing == nullptr) {
    m_drawing = new Vis2Tools;
    SetDrawing(m_drawing);
  }
  // The previous graph is taken out of the drawing before its replacement goes in.
  if (m_graph != nullptr) m_drawing->Del(m_graph);
  m_graph = new Vis2Graph;
  m_drawing->Add(m_graph);
  const QSize client = GetClientSize();
  // Client pixels become thousandths of an inch: e.g. 800 pixels at 96 dpi give 800*1000/96 =
  // 8333.
  m_graph->SetGraphSize(draw::Size(client.width() * 1000 / logicalDpiX(), client.height() * 1000 / logicalDpiY()));
  m_graph->SetMargins(900, 700, 600, 700);
  m_graph->SetCoord(0, 0, 1, 1);
}

void CTabXYView::ShowPoints(const std::string& table, const std::string& xField, const std::string& yField,
                            const std::string& condition) {
  m_table = table, m_horizontal = xField, m_vertical = yField, m_condition = condition;
  NewGraph();
  auto* series = new Vis2PointArray;
  const ui::WaitCursor wait;
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  // Without a CTLDataDoc the result is 2, treated like a failed load: the new empty graph is shown
  // and no message appears.
  const int result = doc == nullptr ? 2
                                    : LoadPointsFromTable(series, doc->GetDataBase().GetDaoDatabase(), table, xField,
                                                          yField, xMin, xMax, yMin, yMax, condition);
  if (result == 1) sys::MessageBox("No record satisfies the condition.", sys::MB_OK);
  if (result != 0) {
    delete series;
    update();
    return;
  }
  const int axisLabel = m_graph->RegisterFont("AxisLabel", "Arial", 120, 1, 0, 0, 0, 0, 0);
  const int lightLabel = m_graph->RegisterFont("AxisLightLabel", "Arial", 100, 0, 0, 0, 0, 0, 0);
  const draw::Size size = m_graph->Size();
  const int w = size.cx, h = size.cy;
  m_graph->Add(new Vis2Text(xField.c_str(), draw::Point(w / 2, 120), axisLabel, 9, 0));
  m_graph->Add(new Vis2Text(yField.c_str(), draw::Point(120, h / 2), axisLabel, 1, 900));
  m_graph->Add(new Vis2Text(table.c_str(), draw::Point(w / 2, h - 120), axisLabel, 1, 0));
  m_graph->Add(new Vis2Text(condition.c_str(), draw::Point(w / 2, h - 300), lightLabel, 1, 0));
  const int symbol = m_graph->RegisterSymbol(yField.c_str(), draw::Size(25, 25), DrawSymbol::kSquare, "", 1, 255, 0,
                                             255, 0, 0, "Arial", 100, 0, 0, nullptr, nullptr, 0);
  series->SetSymbol(symbol, true);
  m_graph->AddIn(series);
  // Without a table or fields nothing was read: the unit ranges stay.
  if (series->NPoints() == 0) xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  // A zero-width range is widened by 1 each way, so the coordinates never collapse; e.g. every x
  // at 5 gives 4 to 6.
  if (xMin == xMax) xMin -= 1, xMax += 1;
  if (yMin == yMax) yMin -= 1, yMax += 1;
  m_graph->SetCoord(xMin, yMin, xMax, yMax);
  m_graph->AdjustXAxis(xMin, xMax, 8, 1);
  m_graph->AdjustYAxis(yMin, yMax, 8, 1);
  Viewer()->AdjustScaleToZoomType();
  update();
}
