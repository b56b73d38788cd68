#pragma once
// "Descriptive Statistics: One Variable Selection" (dialog 185), modal:
// the user picks a table or stored query of the open database, may type a
// condition, and moves the numeric fields to study into the Selected list.
// "&Next" stores the query (named by the opener) that selects Ident, Date
// and WorkingAge (those the source has) and the chosen fields under the
// condition, and ends the dialog with OK; the opener then reads the chosen
// fields, the table name, the field flags and the condition.  Close and
// Escape write nothing.  The database trees hear of the query when the
// dialog goes.

#include <string>
#include <vector>

#include "corelib/data/StatisticsSource.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

class TLDataBase0;
namespace dao {
class Database;
}

class CDesStatistics1 : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 185,
    IDC_UNSELECTED = 1010,
    IDC_SELECTED = 1011,
    IDC_SELECT = 1012,
    IDC_UNSELECT = 1013,
    IDC_UNSELECT_ALL = 1014,
    IDC_SELECT_ALL = 1015,
    IDC_TABLE = 1017,
    IDC_CONDITION = 1020,
  };

  // `chosen` and `tableName` receive the result on OK (kept by the opener).
  CDesStatistics1(TLDataBase0* database, dao::Database* db, std::vector<std::string>& chosen, std::string& tableName,
                  const std::string& queryName, QWidget* parent = nullptr);
  ~CDesStatistics1() override;

  const StatSourceFlags& Flags() const { return m_flags; }
  const std::string& Condition() const { return m_condition; }
  int TableCount() const { return m_tableCount; }
  int QueryCount() const { return m_queryCount; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;

 private:
  void ListFields();
  void Move(ui::ListBox& from, ui::ListBox& to, bool all);
  void EnableNext();

  TLDataBase0* m_database;
  dao::Database* m_db;
  std::vector<std::string>& m_chosen;
  std::string& m_tableName;
  std::string m_queryName;
  std::string m_condition;
  StatSourceFlags m_flags;
  int m_tableCount = 0;
  int m_queryCount = 0;
  int m_unselectedAnchor = -1;
  int m_selectedAnchor = -1;
  ui::ListBox m_unselected;
  ui::ListBox m_selected;
};
