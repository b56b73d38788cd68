#pragma once
// The grid view of a table or query of the open database: the grid control
// over the view's client area, showing the rows of one statement, kept in
// step with the document's other data views through SelectionHint.
//
// Moving to another row tells the other views which unit, date, working
// age (and, in a DataCheck grid, event) the row holds; a selection from
// another view moves the grid to the matching row, by a condition that
// depends on this grid's table and on the sender (HintCondition).  While
// the view moves its own grid or announces a row it is "positioning": the
// row changes the grid reports then, and the hints that come back during
// its own broadcast, are not acted on, so a hint is never echoed.
//
// Opened with the unit selector, a combo box of the table's units stands
// above the grid; choosing a unit moves the grid to that unit's first
// record and announces it.  Heading clicks order Integrated_Histories,
// DataCheck and "Residuals: " grids; a row written to Events or
// Inspections marks the current model's histories out of date.  File
// Print, Print Preview and printing into a PDF file print the statement's
// rows through CDaoTablePrinter.
//
// A grid needs columns Ident and WorkingAge to announce rows and follow
// hints; without them only its combo box follows.

#include <cstdint>
#include <memory>
#include <string>

#include "app/dataviews/SelectionHint.h"
#include "platform/ui/View.h"
#include "recsheet/RecSheetCtrlEvents.h"

class CDaoTablePrinter;
class QComboBox;
class RecSheetCtrl;
namespace dao {
class Database;
}

class CGridView : public ui::View, public RecSheetCtrlEvents {
 public:
  static constexpr unsigned kGridId = 1058;
  static constexpr unsigned kUnitComboId = 6;

  CGridView();
  ~CGridView() override;

  // Shows the rows of `sql` of database `dbName` as table `table`.  A
  // `condition` restricts the rows (a WHERE clause in front of ORDER BY, or
  // at the end of a statement without one) and switches on last-history
  // mode, in which the title names the unit and `modelName`.  With
  // `unitSelector`, the units of `table` fill the combo box.
  void Open(const std::string& dbName, const std::string& sql, const std::string& table, bool unitSelector,
            const char* condition = nullptr, const char* modelName = nullptr);

  // Who sent a selection, as far as the grid's choice of row depends on it.
  struct Sender {
    enum Kind { kOther, kEventsView, kMultiGraphView, kGrid } kind = kOther;
    std::string table;  // a grid's own table name
  };
  static Sender SenderOf(ui::View* sender);
  // The SQL condition that finds the row of `ownTable` matching `hint` from
  // `sender`; empty when the grid does not move.  Units and events are
  // quoted values, ages numbers, dates Jet date literals (a hint date that
  // is no date counts as none).
  static std::string HintCondition(const std::string& ownTable, const Sender& sender, const SelectionHint& hint);
  // The statement `sql` with `condition` as its WHERE clause, in front of
  // its ORDER BY, or at its end without one.
  static std::string WithRowCondition(const std::string& sql, const std::string& condition);
  // The ordering list of `sql` with `column` moved to its front (put in
  // front when the list lacks it); a statement without ORDER BY is ordered
  // by the column.
  static std::string OrderedFirstBy(const std::string& sql, const std::string& column);

  RecSheetCtrl* GetGrid() const { return m_grid; }
  QComboBox* GetUnitCombo() const { return m_units; }
  const std::string& GetSQL() const { return m_sql; }
  const std::string& GetTableName() const { return m_table; }
  // The outgoing selection as last announced.
  const SelectionHint& GetHint() const { return m_hint; }
  bool IsPositioning() const { return m_positioning != 0; }

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  void OnPrepareDC(draw::DC* dc, ui::PrintInfo* info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnEndPrinting(draw::DC* dc, ui::PrintInfo& info) override;

  // The grid control's notifications.
  void RowChanged(std::int32_t oldRow, std::int32_t newRow) override;
  void HeadClicked(std::int16_t column) override;
  void DataUpdated() override;

  // The unit picked in the combo box.
  void OnUnitChosen(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SendStatement();
  void FillUnits();
  void SetTitleUnit(const std::string& unit);
  void Place();
  // Finds the unit, age, date columns once; true when unit and age exist.
  bool LookupColumns();
  // Tells the other views about m_hint (positioning meanwhile).
  void Announce();
  // Runs a find of the grid; false when it found nothing or failed.
  bool Find(bool last, const std::string& condition);
  // Selects the combo entry of `unit`, or none.
  void SelectUnit(const std::string& unit);

  SelectionHint m_hint;
  // The texts m_hint points at.
  std::string m_hintUnit, m_hintDate, m_hintEvent;
  std::unique_ptr<CDaoTablePrinter> m_printer;
  std::unique_ptr<dao::Database> m_printDatabase;
  int m_printPages = 0;
  QComboBox* m_units = nullptr;
  bool m_lastHistory = false;
  std::string m_modelName;
  bool m_columnsKnown = false;
  // Column indexes: -2 not yet looked up, negative absent.
  std::int16_t m_unitColumn = -2, m_ageColumn = -2, m_dateColumn = -2;
  int m_positioning = 0;
  bool m_sent = false;
  bool m_initialUpdateDone = false;
  std::string m_dbName, m_sql, m_table;
  RecSheetCtrl* m_grid = nullptr;
};
