#pragma once
// The grid view of a table or query of the open database: the grid control
// over the view's client area, showing the rows of one statement.  Opened
// with the unit selector, a combo box of the table's units stands in a bar
// above the grid; choosing a unit moves the grid to that unit's first row.
// The frame is titled by the table name and the unit of the first row.

#include <string>

#include "platform/ui/View.h"

class QComboBox;
class RecSheetCtrl;

class CGridView : public ui::View {
 public:
  static constexpr unsigned kGridId = 1058;
  static constexpr unsigned kUnitComboId = 6;

  CGridView();
  ~CGridView() override;

  // Shows the rows of `sql` of database `dbName`; a `condition` becomes the
  // WHERE clause in front of ORDER BY (the condition ends with a blank).
  // With `unitSelector`, the units of `table` fill the combo box.
  void Open(const std::string& dbName, const std::string& sql, const std::string& table, bool unitSelector,
            const char* condition = nullptr, const char* modelName = nullptr);

  RecSheetCtrl* GetGrid() const { return m_grid; }
  QComboBox* GetUnitCombo() const { return m_units; }
  const std::string& GetSQL() const { return m_sql; }
  const std::string& GetTableName() const { return m_table; }

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SendStatement();
  void FillUnits();
  void OnUnitChosen(int index);
  void SetTitleUnit(const std::string& unit);
  void Place();

  RecSheetCtrl* m_grid = nullptr;
  QComboBox* m_units = nullptr;
  std::string m_dbName, m_sql, m_table, m_modelName;
  bool m_lastHistory = false;
  bool m_sent = false;
  bool m_initialUpdateDone = false;
};
