#pragma once
// "Select Inspection Tables to Analysis" (dialog 169): the tables and
// queries whose names begin with "Inspections_A_" that a combined model
// analyses.  The user moves them between the Unselected and Selected
// lists; OK replaces the database's list of inspection tables with the
// Selected ones in list order, Cancel leaves it as it was.

#include "platform/ui/Dialog.h"

class TLDataBase0;

class SelectInspectionTables : public ui::Dialog {
 public:
  enum : unsigned { IDD = 169, IDC_UNSELECTED = 1010, IDC_SELECTED = 1011, IDC_SELECT = 1012, IDC_UNSELECT = 1013 };

  // `database` (not owned) must outlive the dialog.
  explicit SelectInspectionTables(TLDataBase0* database, QWidget* parent = nullptr);
  ~SelectInspectionTables() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnButtonSel();
  void OnButtonUnsel();
  // Moves the current item of list `source` to list `target`.
  void FromTo(unsigned source, unsigned target);

  TLDataBase0* m_database;
};
