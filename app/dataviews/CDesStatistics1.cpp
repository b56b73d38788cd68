/*
 * Drives the variable-selection dialog. OnInitDialog fills the source combo, and ListFields lists
 * the fields of the chosen table or query in the Unselected list. Move carries entries between the
 * two lists, and EnableNext keeps OK enabled only while the Selected list has entries. OnOK reads
 * the condition and stores the query through StoreStatisticsQuery, and only after that succeeds
 * does it write the chosen fields and source into the opener's variables. m_flags is filled while
 * fields are listed and is passed on when the query is stored.
 */
#include "app/dataviews/CDesStatistics1.h"

#include <QComboBox>
#include <QGuiApplication>

#include "app/dataviews/DesStatisticsInput.h"
#include "common/ExceptionReport.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"

CDesStatistics1::CDesStatistics1(TLDataBase0* database, dao::Database* db, std::vector<std::string>& chosen,
                                 std::string& tableName, const std::string& queryName, QWidget* parent)
    : ui::Dialog(IDD, parent), m_database(database), m_db(db), m_chosen(chosen), m_tableName(tableName),
      m_queryName(queryName) {
  // Choosing another source clears both lists and their anchors, and lists the new source's
  // fields.
  OnNotify(IDC_TABLE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { ListFields(); });
  OnCommand(IDC_SELECT, [this] { Move(m_unselected, m_selected, false); });
  OnCommand(IDC_UNSELECT, [this] { Move(m_selected, m_unselected, false); });
  OnCommand(IDC_SELECT_ALL, [this] { Move(m_unselected, m_selected, true); });
  OnCommand(IDC_UNSELECT_ALL, [this] { Move(m_selected, m_unselected, true); });
  // Each list keeps its own anchor for the selection rule; it is reset to -1 whenever entries move
  // or the lists are refilled.
  OnNotify(IDC_UNSELECTED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) {
    desstat::ApplyListSelectionRule(m_unselected, m_unselectedAnchor, QGuiApplication::keyboardModifiers());
  });
  OnNotify(IDC_SELECTED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) {
    desstat::ApplyListSelectionRule(m_selected, m_selectedAnchor, QGuiApplication::keyboardModifiers());
  });
}

// Posted whenever the dialog is destroyed, whether it ended with OK or not.
CDesStatistics1::~CDesStatistics1() { PostToFirstView(UpdateQueriesMessage()); }

void CDesStatistics1::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_CONDITION, m_condition); }

bool CDesStatistics1::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_unselected.SubclassDlgItem(IDC_UNSELECTED, this);
  m_selected.SubclassDlgItem(IDC_SELECTED, this);
  desstat::FillSourceCombo(GetDlgItemAs<QComboBox>(IDC_TABLE), *m_database, m_tableCount, m_queryCount);
  ListFields();
  return true;
}

void CDesStatistics1::ListFields() {
  m_flags = {};
  m_unselected.ResetContent();
  m_selected.ResetContent();
  m_unselectedAnchor = m_selectedAnchor = -1;
  EnableNext();
  auto* combo = GetDlgItemAs<QComboBox>(IDC_TABLE);
  // With no source chosen, both lists stay empty and OK stays disabled.
  if (!combo || combo->currentIndex() < 0) return;
  const std::string name = combo->currentText().toStdString();
  try {
    // Combo entries below m_tableCount are tables and the rest are queries, as counted by
    // FillSourceCombo.
    for (const std::string& field :
         ListStatisticsFields(*m_database, *m_db, name, combo->currentIndex() < m_tableCount, m_flags))
      m_unselected.AddString(field);
  } catch (const std::exception& e) {
    ReportError(e);
    m_flags = {};
    m_unselected.ResetContent();
  }
}

void CDesStatistics1::Move(ui::ListBox& from, ui::ListBox& to, bool all) {
  // Selects every entry, so moving all takes the same path as moving a selection.
  if (all) from.SelItemRange(true, 0, from.GetCount() - 1);
  // Appended in list order (MoveSelectedTo appends from the last).
  const std::vector<int> chosen = from.GetSelItems();
  for (const int i : chosen) to.AddString(from.GetText(i));
  // Deleted from the last index back, so the indexes still to be deleted stay valid.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) from.DeleteString(*it);
  m_unselectedAnchor = m_selectedAnchor = -1;
  // Afterwards each non-empty list has only its first entry selected.
  for (ui::ListBox* list : {&m_unselected, &m_selected}) {
    list->SetSel(-1, false);
    if (list->GetCount() > 0) list->SetSel(0, true);
  }
  EnableNext();
}

void CDesStatistics1::EnableNext() { ui::EnableDlgItem(this, ui::IDOK, m_selected.GetCount() > 0); }

void CDesStatistics1::OnOK() {
  // Needs the condition read successfully and at least one chosen field.
  if (!UpdateData(true) || m_selected.GetCount() == 0) return;
  auto* combo = GetDlgItemAs<QComboBox>(IDC_TABLE);
  const std::string source = combo ? combo->currentText().toStdString() : std::string();
  std::vector<std::string> chosen;
  for (int i = 0; i < m_selected.GetCount(); ++i) chosen.push_back(m_selected.GetText(i));
  // If storing fails the dialog stays open and the opener's variables are left untouched.
  if (!StoreStatisticsQuery(*m_database, *m_db, m_queryName, m_flags, chosen, source, m_condition)) return;
  m_chosen = chosen;
  m_tableName = source;
  EndDialog(ui::IDOK);
}
