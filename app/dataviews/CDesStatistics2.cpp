/*
 * Implements the pair-selection dialog on top of VariablePairList, which holds the finished pairs
 * and a first variable that may be waiting. Every action edits m_pairs and then rebuilds the views
 * from it, in this order: the field list, the pair rows with the caret, then the Next button.
 * Choosing another source discards the pairs and the condition and lists that source's numeric
 * fields again. The caret is a thin black child widget of the pair list. It is placed again
 * whenever the rows change or the list scrolls.
 */
#include "app/dataviews/CDesStatistics2.h"

#include <algorithm>

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include "app/dataviews/DesStatisticsInput.h"
#include "common/ExceptionReport.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"

CDesStatistics2::CDesStatistics2(TLDataBase0* database, dao::Database* db, std::vector<std::string>& firsts,
                                 std::vector<std::string>& seconds, std::string& tableName,
                                 const std::string& queryName, QWidget* parent)
    : ui::Dialog(IDD, parent), m_database(database), m_db(db), m_firsts(firsts), m_seconds(seconds),
      m_tableName(tableName), m_queryName(queryName) {
  // Changing the source drops the pairs built so far, so no pair mixes fields of two sources.
  OnNotify(IDC_TABLE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { ListFields(); });
  OnCommand(IDC_ADD, [this] { OnAddVariable(); });
  OnCommand(IDC_REMOVE, [this] { OnRemovePair(); });
  OnCommand(IDC_UNSELECT_ALL, [this] { OnUnselectAll(); });
  // A first variable is one field; the partners of a waiting one may be several.
  OnNotify(IDC_FIELDS, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) {
    // Passing Qt::NoModifier when nothing waits is what keeps a first variable to one field.
    // m_anchor is reset to -1 whenever the list is refilled, so a Shift range never starts from a
    // row of an earlier fill.
    desstat::ApplyListSelectionRule(m_fields, m_anchor,
                                    m_pairs.Pending() ? QGuiApplication::keyboardModifiers() : Qt::NoModifier);
  });
}

// The message is posted on every close, Cancel included, not only after a query was stored.
CDesStatistics2::~CDesStatistics2() { PostToFirstView(UpdateQueriesMessage()); }

void CDesStatistics2::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_CONDITION, m_condition); }

ui::ListCtrl* CDesStatistics2::PairList() const { return GetDlgItemAs<ui::ListCtrl>(IDC_PAIRS); }

bool CDesStatistics2::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_fields.SubclassDlgItem(IDC_FIELDS, this);
  // Without the pair list control no caret is made, and PlaceCaret then returns at once.
  if (ui::ListCtrl* list = PairList()) {
    for (const char* title : {"1st Variable", "2nd Variable"})
      list->InsertColumn(list->GetColumnCount(), title, ui::LVCFMT_LEFT,
                         list->fontMetrics().horizontalAdvance(title) + 15);
    list->SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_GRIDLINES);
    // The caret: a bar 2 pixels wide in the cell the next field fills,
    // kept in place while the list scrolls.
    m_caret = new QWidget(list);
    m_caret->setObjectName("pairCaret");
    // Clicks pass through the caret to the list cell under it.
    m_caret->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caret->setAutoFillBackground(true);
    QPalette palette = m_caret->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_caret->setPalette(palette);
    // Scrolling moves the rows but not child widgets, so the caret is placed again on every change
    // of the scroll value.
    if (auto* view = list->findChild<QTreeView*>())
      connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCaret(); });
  }
  // Fills the combo and records how many entries are tables and how many queries. ListFields
  // treats every index below m_tableCount as a table.
  desstat::FillSourceCombo(GetDlgItemAs<QComboBox>(IDC_TABLE), *m_database, m_tableCount, m_queryCount);
  ListFields();
  return true;
}

void CDesStatistics2::ListFields() {
  m_flags = {};
  m_numeric.clear();
  m_pairs.Clear();
  m_anchor = -1;
  auto* combo = GetDlgItemAs<QComboBox>(IDC_TABLE);
  if (combo && combo->currentIndex() >= 0) {
    try {
      // An index below m_tableCount is a table and any other a stored query. m_flags is passed so
      // the call can fill it for this source.
      m_numeric = ListStatisticsFields(*m_database, *m_db, combo->currentText().toStdString(),
                                       combo->currentIndex() < m_tableCount, m_flags);
    } catch (const std::exception& e) {
      // A failed read ends with an empty field list and empty flags, not half-filled ones.
      ReportError(e);
      m_flags = {};
      m_numeric.clear();
    }
  }
  FillFields();
  ShowPairs();
  // A condition typed for another source is dropped.
  m_condition.clear();
  ui::SetDlgItemText(this, IDC_CONDITION, "");
  EnableNext();
}

void CDesStatistics2::FillFields() {
  m_fields.ResetContent();
  m_anchor = -1;
  // The waiting first variable stays out of the list until its partners are offered.
  const std::string waiting = m_pairs.Pending() ? m_pairs.Firsts().back() : std::string();
  for (const std::string& field : m_numeric)
    if (!m_pairs.Pending() || field != waiting) m_fields.AddString(field);
}

void CDesStatistics2::ShowPairs() {
  if (ui::ListCtrl* list = PairList()) {
    list->DeleteAllItems();
    // RowCount can exceed PairCount by one. The last row then holds only the waiting first
    // variable, and its second cell stays empty.
    for (int r = 0; r < m_pairs.RowCount(); ++r) {
      list->InsertItem(r, m_pairs.Firsts()[static_cast<std::size_t>(r)]);
      if (r < m_pairs.PairCount()) list->SetItemText(r, 1, m_pairs.Seconds()[static_cast<std::size_t>(r)]);
    }
  }
  PlaceCaret();
}

void CDesStatistics2::PlaceCaret() {
  ui::ListCtrl* list = PairList();
  auto* view = list ? list->findChild<QTreeView*>() : nullptr;
  if (!m_caret || !view) return;
  const QRect viewport(view->viewport()->mapTo(list, QPoint(0, 0)), view->viewport()->size());
  // Rows are as high as the first one; below the last row the next
  // positions follow on.
  int top = viewport.top(), height = list->fontMetrics().height() + 4;
  if (list->GetItemCount() > 0) {
    const QRect first = list->GetItemRect(0, ui::LVIR_BOUNDS);
    top = first.top();
    height = first.height();
  }
  // Example: with rows 20 pixels high starting at y=0 and two complete pairs, the caret sits at
  // y=41, 18 pixels tall. With a first variable waiting, it moves right by the first column's
  // width plus 2.
  const int row = m_pairs.PairCount();
  int x = viewport.left() - view->horizontalScrollBar()->value();
  if (m_pairs.Pending()) x += list->GetColumnWidth(0) + 2;
  const QRect caret(x, top + row * height + 1, 2, std::max(1, height - 2));
  m_caret->setGeometry(caret);
  // Hidden once its top-left corner leaves the viewport.
  m_caret->setVisible(viewport.contains(caret.topLeft()));
  m_caret->raise();
}

void CDesStatistics2::EnableNext() {
  // Next needs at least one complete pair and no waiting first variable; OnOK checks the same
  // again.
  ui::EnableDlgItem(this, ui::IDOK, m_pairs.PairCount() > 0 && !m_pairs.Pending());
}

void CDesStatistics2::OnAddVariable() {
  const int focus = m_fields.GetCaretIndex();
  // Without a focused row, as in an empty field list, nothing happens.
  if (focus < 0 || focus >= m_fields.GetCount()) return;
  if (!m_pairs.Pending()) {
    // The first step takes only the focused field, whatever else is selected.
    m_pairs.Choose(m_fields.GetText(focus));
    // The waiting variable cannot be its own partner.
    m_fields.DeleteString(focus);
    m_anchor = -1;
    ShowPairs();
    EnableNext();
    return;
  }
  std::vector<int> offered = m_fields.GetSelItems();
  // With nothing selected, the top field of the list becomes the partner.
  if (offered.empty()) offered.push_back(0);
  std::vector<std::string> partners;
  for (const int i : offered) partners.push_back(m_fields.GetText(i));
  m_pairs.Offer(partners);
  // FillFields rebuilds the list from m_pairs, so the former waiting field is listed again only if
  // Offer leaves nothing waiting.
  FillFields();
  ShowPairs();
  EnableNext();
}

void CDesStatistics2::OnRemovePair() {
  ui::ListCtrl* list = PairList();
  // Only the first selected row is removed; it may be the row of a waiting first variable.
  const int row = list ? list->GetNextItem(-1, ui::LVNI_SELECTED) : -1;
  if (row < 0) return;
  m_pairs.Remove(row);
  FillFields();
  ShowPairs();
  EnableNext();
}

void CDesStatistics2::OnUnselectAll() {
  m_pairs.Clear();
  FillFields();
  ShowPairs();
  EnableNext();
}

void CDesStatistics2::OnOK() {
  // A refused data exchange, no pair, or a waiting first variable keeps the dialog open without a
  // message.
  if (!UpdateData(true) || m_pairs.PairCount() == 0 || m_pairs.Pending()) return;
  auto* combo = GetDlgItemAs<QComboBox>(IDC_TABLE);
  const std::string source = combo ? combo->currentText().toStdString() : std::string();
  // If storing fails, the dialog stays open and the opener's variables keep their old values; they
  // are written only after the query is stored.
  if (!StoreStatisticsQuery(*m_database, *m_db, m_queryName, m_flags, m_pairs.Distinct(), source, m_condition)) return;
  m_firsts = m_pairs.Firsts();
  m_seconds = m_pairs.Seconds();
  m_tableName = source;
  EndDialog(ui::IDOK);
}
