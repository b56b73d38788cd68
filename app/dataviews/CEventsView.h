#pragma once
// The events view: one event graph with a row per event code.
//
// In the events window (CTabEventsFrame, above the Events grid) it has a
// toolbar of its own with a unit box (control 2) and an axis box (control
// 7) and shows one unit at a time over working age (graph kind 0) or
// calendar time (kind 8).  Under the covariate graphs of the four-pane
// inspections window it has no toolbar and follows the multi-graph view:
// one unit's histories (kinds 9, 10) or, in list mode, one history of the
// unit list at a time (kinds 11, 12), chosen by the entry of a
// SelectionHint.
//
// It follows the document's other data views through SelectionHint and
// sends one when the user clicks a symbol or picks a unit or an axis; the
// update guard keeps it from following its own broadcasts.

#include <string>
#include <vector>

#include "plotlib/CVisView.h"

namespace dao {
class Database;
}
class QComboBox;
class Vis2EventGraph;
struct SelectionHint;

class CEventsView : public CVisView {
 public:
  static constexpr unsigned kUnitBoxId = 2;
  static constexpr unsigned kAxisBoxId = 7;

  CEventsView();
  ~CEventsView() override;

  // Builds the graph over the rows of `sql`: by unit (`oneUnit`) or, in
  // list mode, one history at a time; `unit` is the unit text to show
  // (without a toolbar; "unit[n]" in list mode).  False when the event codes
  // cannot be read or a statement fails (after its message).
  bool LoadGraph(const std::string& sql, bool oneUnit, const std::string& unit);

  Vis2EventGraph* Graph() const { return m_graph; }
  bool WorkingAgeAxis() const { return m_ageAxis; }
  bool ListMode() const { return m_listMode; }
  bool HasOwnToolbar() const { return m_ownToolbar; }
  const std::string& UnitText() const { return m_unit; }
  const std::string& Sql() const { return m_sql; }
  const std::string& MeasureUnit() const { return m_measureUnit; }
  const std::vector<std::string>& Conditions() const { return m_conditions; }
  int Entry() const { return m_entry; }
  QComboBox* UnitBox() const { return m_unitBox; }
  QComboBox* AxisBox() const { return m_axisBox; }

  // The unit or axis picked in the toolbar's boxes.
  void OnSelectUnit(int index);
  void OnSelectAxis(int index);

  bool OnCreate() override;
  void OnDraw(draw::DC* dc) override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;

 protected:
  void OnLButtonDown(unsigned flags, QPoint point) override;
  void OnSize(int cx, int cy) override;

 private:
  // Creation steps; 0 or the negative code of the failure.
  int CreateToolbar();
  // The condition of every history of every unit of Histories (list mode).
  bool BuildConditions();
  // Which records the hint asks for; loads them.
  void LoadForHint(ui::View* sender, const SelectionHint& hint);
  void SwitchEntry(const SelectionHint& hint);
  // Where the hint puts the date/age line.
  void PlaceLine(ui::View* sender, const SelectionHint& hint);
  void Broadcast(const SelectionHint& hint);
  void SetGraphKind(int kind, bool ageLabels);

  bool m_ageAxis = true;
  bool m_listMode = false;
  int m_entry = 0;
  std::vector<std::string> m_conditions;
  bool m_ownToolbar = false;
  bool m_updating = false;
  dao::Database* m_db = nullptr;
  std::string m_sql;
  std::string m_unit;
  std::string m_measureUnit;
  std::vector<std::string> m_codes;
  Vis2EventGraph* m_graph = nullptr;
  Vis2Tools* m_drawing = nullptr;
  QComboBox* m_unitBox = nullptr;
  QComboBox* m_axisBox = nullptr;
};
