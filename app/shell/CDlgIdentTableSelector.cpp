/*
 * Lists the database's tables that have a field named Ident and lets the user move them between an
 * unselected and a selected list; OK appends the selected names to the caller's vector.
 * OnInitDialog skips system and hidden tables and the TableComputations table, and it keeps the
 * highest number among tables that IdentListNumber recognises in m_maxIdentList instead of
 * offering them.
 */
#include "app/shell/CDlgIdentTableSelector.h"

#include <strings.h>

#include <algorithm>

#include "app/shell/IdentListTable.h"
#include "app/shell/ShellIds.h"
#include "app/shell/TLDataBase.h"
#include "platform/db/Exception.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"
#include "platform/ui/CommandIds.h"

namespace {

bool HasIdentField(dao::Database& db, const std::string& table) {
  // Opening the table's definition can throw dao::Exception, which the caller catches; field names
  // are compared without regard to case.
  dao::TableDef def(db);
  def.Open(table);
  const int count = def.GetFieldCount();
  for (int i = 0; i < count; ++i)
    if (strcasecmp(def.GetFieldInfo(i).name.c_str(), "Ident") == 0) return true;
  return false;
}

}  // namespace

CDlgIdentTableSelector::CDlgIdentTableSelector(TLDataBase* database, std::vector<std::string>& result, QWidget* parent)
    : ui::Dialog(talvo::IDD_IDENT_TABLE_SELECTOR, parent), m_database(database), m_result(&result) {
  OnCommand(talvo::IDC_ADD, [this] { OnAdd(); });
  OnCommand(talvo::IDC_REMOVE, [this] { OnRemove(); });
}

bool CDlgIdentTableSelector::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_selected.SubclassDlgItem(talvo::IDC_SELECTED, this);
  m_unselected.SubclassDlgItem(talvo::IDC_UNSELECTED, this);
  dao::Database& db = *m_database->GetDaoDatabase();
  std::vector<dao::TableDefInfo> tables;
  try {
    tables = db.GetTableDefs();
  } catch (const dao::Exception&) {
    // If the table list cannot be read, the dialog opens with both lists empty.
    return true;
  }
  for (const dao::TableDefInfo& table : tables) {
    if (table.attributes & (dao::dbSystemObject | dao::dbHiddenObject)) continue;
    // A negative number means the table is not one IdentListNumber recognises.
    if (const int number = IdentListNumber(table.name); number >= 0) {
      m_maxIdentList = std::max(m_maxIdentList, number);
      continue;
    }
    if (strcasecmp(table.name.c_str(), "TableComputations") == 0) continue;
    try {
      if (HasIdentField(db, table.name)) m_unselected.AddString(table.name);
    } catch (const dao::Exception&) {
      // A table that cannot be read is not offered.
    }
  }
  return true;
}

void CDlgIdentTableSelector::Move(ui::ListBox& from, ui::ListBox& to) {
  // The dialog's data is exchanged with its controls before the selection moves.
  UpdateData(true);
  from.MoveSelectedTo(to);
  // OK and Remove are enabled only while something is selected; Add only while something is left
  // to add.
  const bool anySelected = m_selected.GetCount() > 0;
  GetDlgItem(ui::IDOK)->setEnabled(anySelected);
  GetDlgItem(talvo::IDC_REMOVE)->setEnabled(anySelected);
  GetDlgItem(talvo::IDC_ADD)->setEnabled(m_unselected.GetCount() > 0);
}

void CDlgIdentTableSelector::OnAdd() { Move(m_unselected, m_selected); }
void CDlgIdentTableSelector::OnRemove() { Move(m_selected, m_unselected); }

void CDlgIdentTableSelector::OnOK() {
  // Names are appended, so anything already in the caller's vector stays.
  for (int i = 0; i < m_selected.GetCount(); ++i) m_result->push_back(m_selected.GetText(i));
  ui::Dialog::OnOK();
}
