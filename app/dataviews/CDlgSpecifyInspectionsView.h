#pragma once
// Dialog 202 "Specify Inspections View": what the inspection graphs show.
// The numeric columns of the inspections query (WorkingAge aside) are the
// covariates; with "Select All" ticked (the default) the statement stays
// the full inspections query, otherwise OK rebuilds it from the Selected
// list: "SELECT Ident,Date,WorkingAge, " with the chosen extended input
// variables (their defining expressions) and then the chosen columns, and
// the query's FROM part.  The caller also reads whether units or single
// histories are listed and whether the events view is added.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class TLDataBase0;

class CDlgSpecifyInspectionsView : public ui::Dialog {
 public:
  // `sql` (the caller's) is filled when the dialog opens and rebuilt on OK.
  CDlgSpecifyInspectionsView(TLDataBase0* database, std::string& sql, QWidget* parent = nullptr);

  bool ByIdent() const { return m_byIdent != 0; }
  bool IncludeEvents() const { return m_includeEvents != 0; }

  // The statement of the chosen columns: the extended input variables of
  // `extended` (a select list whose items end in "[name]") whose names
  // begin an entry of `chosen` come first with their whole expression, the
  // other entries follow; `opened` gives the FROM part.  Entries taken
  // over by an extended variable leave `chosen`.
  static std::string BuildStatement(const std::string& opened, const std::string& extended,
                                    std::vector<std::string>& chosen);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;

 private:
  void Move(ui::ListBox& from, ui::ListBox& to);
  void UpdateButtons();
  void OnSelectAll();
  void OnShiftSelect(ui::ListBox& list, int& anchor);

  TLDataBase0* m_database;
  std::string* m_sql;
  ui::ListBox m_unselected;
  ui::ListBox m_selected;
  int m_selectAll = 1;
  int m_unselectedAnchor = -1;
  int m_selectedAnchor = -1;
  unsigned char m_byIdent = 1;
  unsigned char m_includeEvents = 0;
};
