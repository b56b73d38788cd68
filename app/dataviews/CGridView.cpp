#include "app/dataviews/CGridView.h"

#include <QComboBox>

#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlIds.h"
#include "recsheet/RecSheetCtrl.h"

namespace {

constexpr int kComboHeight = 24;

}  // namespace

CGridView::CGridView() = default;
CGridView::~CGridView() = default;

bool CGridView::OnCreate() {
  m_grid = new RecSheetCtrl(this);
  m_grid->setObjectName(QString::fromStdString(ui::ControlName(kGridId)));
  return true;
}

void CGridView::Open(const std::string& dbName, const std::string& sql, const std::string& table, bool unitSelector,
                     const char* condition, const char* modelName) {
  m_dbName = dbName;
  m_sql = sql;
  m_table = table;
  if (condition != nullptr) {
    const std::size_t order = m_sql.find("ORDER BY");
    m_sql.insert(order == std::string::npos ? m_sql.size() : order, std::string("WHERE ") + condition);
    m_modelName = modelName != nullptr ? modelName : "";
    m_lastHistory = true;
  }
  SendStatement();
  if (unitSelector) {
    m_units = new QComboBox(this);
    m_units->setObjectName(QString::fromStdString(ui::ControlName(kUnitComboId)));
    m_units->show();
    FillUnits();
    if (m_units->count() > 0) m_units->setCurrentIndex(0);
    connect(m_units, &QComboBox::activated, this, [this](int index) { OnUnitChosen(index); });
    Place();
  }
}

void CGridView::SendStatement() {
  if (!m_initialUpdateDone || m_sent || m_dbName.empty() || m_sql.empty() || m_grid == nullptr) return;
  m_grid->SetDBName(m_dbName);
  m_grid->SetSQL(m_sql);
  m_sent = true;
}

void CGridView::FillUnits() {
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  if (doc == nullptr) return;
  try {
    auto rs = doc->GetDataBase().GetDaoDatabase()->OpenRecordset("SELECT DISTINCT Ident FROM " + dao::BracketName(m_table));
    const DBField ident(rs.get(), "Ident");
    for (; !rs->IsEOF(); rs->MoveNext()) m_units->addItem(QString::fromStdString(static_cast<std::string>(ident)));
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

void CGridView::OnUnitChosen(int index) {
  if (m_grid == nullptr || index < 0) return;
  const std::string unit = m_units->itemText(index).toStdString();
  try {
    // Text literals of the data: quotes doubled.
    std::string value = unit;
    for (std::size_t i = 0; (i = value.find('"', i)) != std::string::npos; i += 2) value.insert(i, 1, '"');
    m_grid->FindFirst("Ident = \"" + value + "\"");
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  SetTitleUnit(unit);
}

void CGridView::SetTitleUnit(const std::string& unit) {
  ui::ChildFrame* frame = GetParentFrame();
  if (frame == nullptr) return;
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
    try {
      rs->GetFieldInfo("Ident");
    } catch (const dao::Exception&) {
      hasUnits = false;
    }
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
  if (m_grid != nullptr) m_grid->setGeometry(0, top, std::max(width(), 50), std::max(height() - top, 50));
}
