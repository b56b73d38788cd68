#pragma once
// The history graph view: the histories of every unit of table Histories
// as a column of event graphs in one graph table, by graph type:
//
//   1 "Working Age by Unit"   one graph per unit, its own x range
//   2 "Calendar Time by Unit" the same over calendar time
//   3 "Working Age"           one graph per unit, the x range of all
//                             histories, stacked without gaps
//   4 "Calendar Time"         the same over calendar time
//   5 "LifeTime by Working Age", 6 "LifeTime by Calendar Time"
//                             the lifetime pages (80 histories a graph)
//   7 "Working Age vs Calendar Time" one inspection-time graph per unit
//
// A toolbar holds the unit box (control 4) and the graph-type box (control
// 5).  A click on a symbol moves the date/age line of every graph; the
// view follows the SelectionHint of the other data views but sends none.

#include <string>
#include <vector>

#include "plotlib/CVisView.h"

namespace dao {
class Database;
}
class QComboBox;
class Vis2GraphTable;
struct SelectionHint;

class CHistoryGraphView : public CVisView {
 public:
  static constexpr unsigned kUnitBoxId = 4;
  static constexpr unsigned kTypeBoxId = 5;

  CHistoryGraphView();
  ~CHistoryGraphView() override;

  // Builds the graphs of the current type, one per unit of `units`.
  void LoadGraphs(std::vector<std::string> units);
  // A new current unit rebuilds the graphs and brings its own into sight.
  void SelectUnit(const std::string& unit);
  // Moves the date/age line of every graph to x (pinned to its range).
  void MoveDateAgeLines(double x);
  void LoadLifetimesByWorkingAge();
  void LoadLifetimesByCalendarTime();
  // Replaces the graph table by one of `rows` cells of the given size.
  void CreateGraphTable(int rows, int cellWidth, int cellHeight);

  // The unit or graph type picked in the toolbar.
  void OnSelectUnit(int index);
  void OnSelectGraphType(int index);

  // The event codes in row order: B, the SM codes, IN, the BSA and ESA
  // codes, then the others in their order.
  static std::vector<std::string> ReorderEventCodes(const std::vector<std::string>& codes);
  // Pages of a printout of `graphs` graphs `graphHeight` high (thousandths
  // of an inch) on a page `pageHeight` high: k graphs fit (at least 1).
  static int PrintPages(int graphs, int graphHeight, int pageHeight, int* perPage = nullptr);

  int GraphType() const { return m_type; }
  const std::vector<std::string>& Units() const { return m_units; }
  const std::string& CurrentUnit() const { return m_currentUnit; }
  const std::string& MeasureUnit() const { return m_measureUnit; }
  double SelectedX() const { return m_selectedX; }
  Vis2GraphTable* GraphTable() const { return m_table; }
  QComboBox* UnitBox() const { return m_unitBox; }
  QComboBox* TypeBox() const { return m_typeBox; }

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;

 protected:
  void OnLButtonDown(unsigned flags, QPoint point) override;
  void OnMouseMove(unsigned, QPoint) override {}

 private:
  // The pages of lifetime records into kind `kind` graphs.
  void ShowLifetimePages(const std::vector<struct EventGraphRow>& records, int kind, double xMax, double xMin,
                         const char* title, int rightMargin);
  void Redraw();
  // Scrolls the graph of `unit` to the top of the window.
  void ScrollToUnit(const std::string& unit);

  int m_type = 1;
  std::vector<std::string> m_units;
  std::string m_currentUnit;
  std::string m_measureUnit;
  std::vector<std::string> m_codes;
  dao::Database* m_db = nullptr;
  Vis2Tools* m_drawing = nullptr;
  Vis2GraphTable* m_table = nullptr;
  double m_selectedX = 0;
  QComboBox* m_unitBox = nullptr;
  QComboBox* m_typeBox = nullptr;
};
