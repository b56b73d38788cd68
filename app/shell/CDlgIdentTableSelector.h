#pragma once
// Dialog 208 "Specify Tables for Ident List": the tables of the database
// that have a field Ident (but TableComputations and the ident-list tables
// themselves) in the Unselected list; "-->" and "<--" move the selected
// entries between the two lists.  OK gives the tables of the Selected list
// in its (sorted) order; the dialog also finds the highest number N among
// the ident lists (IdentListTable.h), so that the caller can name the next.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class TLDataBase;

class CDlgIdentTableSelector : public ui::Dialog {
 public:
  // `result` (the caller's) receives the chosen tables on OK.
  CDlgIdentTableSelector(TLDataBase* database, std::vector<std::string>& result, QWidget* parent = nullptr);

  // The largest N of the tables named "IdentList_" N (0 when none).
  int GetMaxIdentList() const { return m_maxIdentList; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnAdd();
  void OnRemove();
  // Moves the selected entries of `from` to `to`, then sets the buttons.
  void Move(ui::ListBox& from, ui::ListBox& to);

  TLDataBase* m_database;
  ui::ListBox m_selected;
  ui::ListBox m_unselected;
  int m_maxIdentList = 0;
  std::vector<std::string>* m_result;
};
