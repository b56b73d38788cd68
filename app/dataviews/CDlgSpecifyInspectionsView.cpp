/*
 * Lets the user choose which numeric inspection columns the inspection graphs show, and writes the
 * resulting statement into the caller's string. Two list boxes hold the unselected and the
 * selected column names. Select and Unselect move the highlighted names between them, and each
 * list keeps its own anchor for Shift ranges. OnInitDialog fills the string with the full
 * inspections query and lists its numeric columns as selected. OnOK replaces the string with
 * BuildStatement's result, but only while Select All is unticked. The ident/history and events
 * choices sit in byte flags that the caller reads once the dialog has closed.
 */
#include "app/dataviews/CDlgSpecifyInspectionsView.h"

#include <strings.h>

#include <algorithm>

#include <QAbstractButton>
#include <QGuiApplication>

#include "app/dataviews/DataViewIds.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Notify.h"

using namespace dataviews;

namespace {

// The DAO field types counted as numeric; columns of any other type never appear in either list.
bool IsNumericType(int type) {
  return type == dao::dbByte || type == dao::dbInteger || type == dao::dbLong || type == dao::dbSingle ||
         type == dao::dbDouble;
}

}  // namespace

CDlgSpecifyInspectionsView::CDlgSpecifyInspectionsView(TLDataBase0* database, std::string& sql, QWidget* parent)
    : ui::Dialog(IDD_SPECIFY_INSPECTIONS, parent), m_database(database), m_sql(&sql) {
  OnCommand(IDC_SELECT, [this] { Move(m_unselected, m_selected); });
  OnCommand(IDC_UNSELECT, [this] { Move(m_selected, m_unselected); });
  OnCommand(IDC_SELECT_ALL, [this] { OnSelectAll(); });
  OnCommand(IDC_BY_IDENT, [this] { m_byIdent = 1; });
  OnCommand(IDC_BY_HISTORY, [this] { m_byIdent = 0; });
  // Each click flips the flag between 0 and 1, starting from 0, which matches the unticked box.
  OnCommand(IDC_INCLUDE_EVENTS, [this] { m_includeEvents = m_includeEvents ? 0 : 1; });
  // On every selection change, a Shift-click extends the selection from this list's previous caret
  // to the new one.
  OnNotify(IDC_UNSELECTED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnShiftSelect(m_unselected, m_unselectedAnchor); });
  OnNotify(IDC_SELECTED, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnShiftSelect(m_selected, m_selectedAnchor); });
}

void CDlgSpecifyInspectionsView::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Check(dx, IDC_SELECT_ALL, m_selectAll); }

bool CDlgSpecifyInspectionsView::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_unselected.SubclassDlgItem(IDC_UNSELECTED, this);
  m_selected.SubclassDlgItem(IDC_SELECTED, this);
  *m_sql = m_database->GetInspectionsSQLString(0);
  try {
    dao::Recordset rs(*m_database->GetDaoDatabase());
    rs.Open(dao::dbOpenSnapshot, *m_sql, dao::dbReadOnly);
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
      const dao::FieldInfo info = rs.GetFieldInfo(i);
      // Every numeric column starts in the Selected list and the Unselected list starts empty.
      // WorkingAge is left out, compared case-insensitively, because the rebuilt statement always
      // selects it.
      if (IsNumericType(info.type) && strcasecmp(info.name.c_str(), "WorkingAge") != 0) m_selected.AddString(info.name);
    }
  } catch (const dao::Exception& e) {
    // The dialog stays with what it could read; the statement is the full query.
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
  // Ticked so that the button agrees with m_byIdent's initial 1.
  if (auto* byIdent = GetDlgItemAs<QAbstractButton>(IDC_BY_IDENT)) byIdent->setChecked(true);
  return true;
}

void CDlgSpecifyInspectionsView::Move(ui::ListBox& from, ui::ListBox& to) {
  UpdateData(true);
  from.MoveSelectedTo(to);
  // Moving items shifts the indices, so an old anchor would make the next Shift-click cover the
  // wrong range; the selections of both lists are cleared for the same reason.
  m_unselectedAnchor = m_selectedAnchor = -1;
  m_unselected.SetSel(-1, false);
  m_selected.SetSel(-1, false);
  UpdateButtons();
}

void CDlgSpecifyInspectionsView::UpdateButtons() {
  // OK and Unselect need at least one selected column; a list that has been emptied also loses its
  // anchor.
  const bool anySelected = m_selected.GetCount() > 0;
  GetDlgItem(ui::IDOK)->setEnabled(anySelected);
  GetDlgItem(IDC_UNSELECT)->setEnabled(anySelected);
  GetDlgItem(IDC_SELECT)->setEnabled(m_unselected.GetCount() > 0);
  if (!anySelected) m_selectedAnchor = -1;
  if (m_unselected.GetCount() == 0) m_unselectedAnchor = -1;
}

void CDlgSpecifyInspectionsView::OnSelectAll() {
  // The member still holds the state before the click.
  if (m_selectAll) {
    GetDlgItem(IDC_SELECT)->setEnabled(m_unselected.GetCount() > 0);
    GetDlgItem(IDC_UNSELECT)->setEnabled(m_selected.GetCount() > 0);
    m_unselected.EnableWindow(true);
    m_selected.EnableWindow(true);
  } else {
    GetDlgItem(IDC_SELECT)->setEnabled(false);
    GetDlgItem(IDC_UNSELECT)->setEnabled(false);
    m_unselected.EnableWindow(false);
    m_selected.EnableWindow(false);
  }
  // Only now is the new tick read; OK is allowed with Select All ticked or with at least one
  // selected column.
  UpdateData(true);
  GetDlgItem(ui::IDOK)->setEnabled(m_selectAll || m_selected.GetCount() > 0);
}

void CDlgSpecifyInspectionsView::OnShiftSelect(ui::ListBox& list, int& anchor) {
  const int caret = list.GetCaretIndex();
  // A range is added only when there is a previous caret that differs from the new one. For
  // example, anchor 2 and caret 5 with Shift held select rows 2 to 5.
  if (anchor >= 0 && anchor != caret && caret >= 0 && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
    list.SelItemRange(true, std::min(anchor, caret), std::max(anchor, caret));
  anchor = caret;
}

std::string CDlgSpecifyInspectionsView::BuildStatement(const std::string& opened, const std::string& extended,
                                                       std::vector<std::string>& chosen) {
  std::vector<std::string> columns;
  // Each item ends in " AS [name]"; the expression before it may hold
  // brackets and commas of its own.
  std::string rest = extended;
  while (!rest.empty()) {
    // Trace for "A+B AS [X],C AS [Y]" with chosen {"x1"}: as=3 and close=9, so item is "A+B AS
    // [X]" and name is "X". That name begins "x1" regardless of case, so the item is kept and "x1"
    // is removed. Erasing 11 characters leaves "C AS [Y]".
    const std::size_t as = rest.find(" AS [");
    const std::size_t close = as == std::string::npos ? std::string::npos : rest.find(']', as + 5);
    // Any text after the last complete " AS [...]" item is ignored.
    if (close == std::string::npos) break;
    const std::string item = rest.substr(0, close + 1);
    const std::string name = item.substr(as + 5, close - as - 5);
    const auto entry = std::find_if(chosen.begin(), chosen.end(), [&](const std::string& c) {
      // The first chosen entry that begins with the name wins. Each entry is consumed once, so a
      // later item with the same name finds no entry.
      return c.size() >= name.size() && strncasecmp(c.c_str(), name.c_str(), name.size()) == 0;
    });
    if (entry != chosen.end()) {
      chosen.erase(entry);
      columns.push_back(item);
    }
    // One separator character follows each item; the last item has none, hence the min.
    rest.erase(0, std::min(rest.size(), close + 2));  // the item and its separator
  }
  // Leftover chosen names, the plain columns, follow the extended expressions in the order of the
  // Selected list.
  columns.insert(columns.end(), chosen.begin(), chosen.end());
  std::string statement = "SELECT Ident,Date,WorkingAge, ";
  for (std::size_t i = 0; i < columns.size(); ++i) statement += (i ? "," : "") + columns[i];
  // The search starts at offset 7, or at the end of a shorter string; if `opened` has no " FROM",
  // the statement ends with the column list.
  const std::size_t from = opened.find(" FROM", std::min<std::size_t>(7, opened.size()));
  if (from != std::string::npos) statement += opened.substr(from);
  return statement;
}

void CDlgSpecifyInspectionsView::OnOK() {
  UpdateData(true);
  // With Select All ticked, the statement stays the full query set in OnInitDialog.
  if (!m_selectAll) {
    std::vector<std::string> chosen;
    for (int i = 0; i < m_selected.GetCount(); ++i) chosen.push_back(m_selected.GetText(i));
    *m_sql = BuildStatement(*m_sql, m_database->GetInspectionsSQLString(1), chosen);
  }
  ui::Dialog::OnOK();
}
