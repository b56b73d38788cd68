#pragma once
// What the two data-entry views share (CSchmDataEntryEvents over table
// Events, CSchmDataEntryInsp over table Inspections): a form drawn like the
// scheme views that shows one row of one unit at a time, with a list of
// units, the row's date and working age, buttons that move through the
// unit's rows, a new row, saving and deleting or discarding.
//
// State: the shown row is a stored row of the unit or a new one
// (DataEntryRecords).  While the user has changed the shown values
// ("data changed") the save button shows and reads "Save New Data" for a
// new row or "Update Data", and the delete button reads "Discard Changes";
// otherwise the save button is hidden and the delete button reads
// "Delete".  The view's own writes into the controls are no change.
//
// Values typed by the user are checked before they are stored (a date, a
// number for the working age): a refused value is named by its message,
// nothing is stored and the data stay changed.  Deleting a stored row asks
// first.  Database errors are shown with the engine's text; the row shown
// then stays as the user left it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corelib/views/CSchemeGeneral.h"
#include "corelib/views/DataEntryRecords.h"

namespace ui {
class DataExchange;
}

class DataEntryView : public CSchemeGeneral {
 public:
  // Controls of both templates.
  enum : unsigned {
    IDC_CLOSE = 8,
    IDC_FIRST = 1028,
    IDC_LAST = 1032,
    IDC_NEW = 1033,
    IDC_PREVIOUS = 1071,
    IDC_NEXT = 1072,
    IDC_DELETE = 1073,
    IDC_DECISION = 1074,
    IDC_SAVE = 1075,
    IDC_TITLE = 1060,
    IDC_UNIT = 1066,
    IDC_DATE = 1067,
    IDC_WORKING_AGE = 1068,
    IDC_IDENT_LABEL = 1063,
    IDC_DATE_LABEL = 1064,
    IDC_AGE_LABEL = 1065,
    IDC_MAIN_BOX = 1019,
    IDC_NAVIGATION_BOX = 1059,
    IDC_PANEL = 1020,
  };

  ~DataEntryView() override;

  void OnInitialUpdate() override;

  // Sets the data-changed state and the save and delete buttons with it.
  void SetDataChanged(int changed);
  int GetDataChanged() const { return m_dataChanged; }
  // The records of the selected unit (null before a unit was selected).
  const DataEntryRecords* GetRecords() const { return m_records.get(); }
  const std::string& GetSelectedUnit() const { return m_unit; }

  // The commands of the buttons.
  void OnButtSave();
  void OnButtNew();
  void OnButtFirst();
  void OnButtLast();
  void OnButtNext();
  void OnButtPrev();
  void OnButtDel();
  // The decision report of the selected unit's last history; the unit's
  // rows are closed while the report is made.
  void OnButtDecision();
  void OnClose();
  // Shows the rows of the unit selected in the list.
  void OnSelchangeCombo();

 protected:
  DataEntryView(unsigned templateId, DataEntryRecords::Kind kind);

  // The units of table Events, in name order (empty without a database).
  std::vector<std::string> UnitList();
  // The values of the form beyond the date and the working age (events:
  // the event; inspections: the readings).  Reading gives false after the
  // message that names a refused value.
  virtual void ExchangeValues(ui::DataExchange* dx) = 0;
  virtual bool ReadValues() { return true; }
  virtual void ShowValues() {}
  // The covariate columns that the records edit.
  virtual std::vector<std::string> Covariates() { return {}; }
  // The question asked before the shown stored row is deleted.
  virtual std::string DeleteQuestion() const = 0;

  void DoDataExchange(ui::DataExchange* dx) override;
  // Controls -> values: false when a value was refused.  With a save
  // requested the shown row is stored (false when that failed).
  bool ReadControls();
  // Values -> controls (the shown row).
  void WriteControls();
  // Opens the records of `unit` (the view's database) and writes the controls.
  void SelectUnit(const std::string& unit);
  // The text of the unit list's selection, or "".
  std::string ListedUnit() const;
  // A change that the user made in control `id`.
  void OnChangeData(unsigned id);
  // Shows the row that `move` of the records goes to (nothing for a unit
  // without rows).
  void Move(void (DataEntryRecords::*move)());
  // Opens the model's view of template slot `slot` (TALVOModel::ViewTemplate).
  void OpenEntryView(int slot);
  // Runs `action`; a database error is shown with its text.  False then.
  static bool Guarded(const std::function<void()>& action);

  DataEntryRecords::Row m_row;
  std::unique_ptr<DataEntryRecords> m_records;
  std::string m_unit;
  dao::OleDate m_today;
  int m_dataChanged = 0;
  int m_saveRequested = 0;
  bool m_writing = false;

 private:
  DataEntryRecords::Kind m_kind;
  bool m_newRowMovesToLast;
};
