#pragma once
// The inspections of one unit, or of one history of a unit, as a column of
// covariate graphs (one Vis2Covariate per numeric column of the statement)
// against working age or calendar time, with each covariate's warning
// limits and unit of measure from VarDescription.  A toolbar chooses the
// unit or history (box 2), jumps to a covariate (box 3) and switches the
// axis (box 7).  Clicking a point marks its x in every graph and tells the
// document's other data views (SelectionHint); a selection made in those
// views brings this view to the matching unit and x.
//
// The document fills a new view in a fixed order: one of FillIdentCombo
// (every unit), LoadAllIdents (every history) or SetIdentList (the last
// histories of a list of units), then Load, which builds the graphs.  With
// unit conditions (histories, unit lists) every combo entry has its own
// SQL condition, which restricts the statement; without them the graphs
// restrict the statement to the current unit themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotlib/CVisView.h"

class QComboBox;
class TLDataBase0;
class Vis2Covariate;
class Vis2GraphTable;
struct SelectionHint;

namespace dao {
class Database;
class Recordset;
}  // namespace dao

class CMultiGraphView : public CVisView {
 public:
  CMultiGraphView();
  ~CMultiGraphView() override;

  // --- Unit lists and covariates ---
  // Every unit of Inspections (of Histories with the events pane); 0, or
  // -3 after a database error (shown).
  int FillIdentCombo(const std::string& sql);
  // Every history of every unit of Histories as "unit[n]", each with the
  // condition of its date range; 0, or -3 after a database error (shown).
  int LoadAllIdents(const std::string& sql);
  // The units of `units` that belong to `modelName` (those that do not are
  // announced and removed from the list), each restricted to its last
  // history; 0, -1 no unit left, -2 the attached inspection tables could
  // not be merged, -3 the inspections table is not ready.
  int SetIdentList(std::vector<std::string>& units, const char* modelName);
  // Builds the graphs of the current entry (a given statement replaces the
  // view's); true when they were built and the entry selected.
  bool Load(const char* sql);
  // Appends "(c1) OR (c2) ... " over the unit conditions (nothing without).
  void AppendIdentCondition(std::string& text) const;
  // Reads the covariates of the statement and their limits and units from
  // VarDescription; 0, or -3 to -7 (see the .cpp).
  int ReadCovariates();

  // The four-pane frame's view takes its units from Histories.
  void SetEventsPane(bool on) { m_eventsPane = on; }
  bool HasEventsPane() const { return m_eventsPane; }
  bool ByHistory() const { return m_byHistory; }
  bool WorkingAgeAxis() const { return m_ageAxis; }

  const std::vector<std::string>& Covariates() const { return m_covariates; }
  const std::vector<std::vector<double>>& WarningLimits() const { return m_limits; }
  const std::vector<std::string>& MeasureUnits() const { return m_measureUnits; }
  const std::string& AgeUnit() const { return m_ageUnit; }
  const std::vector<std::string>& UnitConditions() const { return m_conditions; }
  // The statement the graphs read (with the current entry's condition).
  std::string CurrentStatement() const;
  const std::string& CurrentUnit() const { return m_currentUnit; }
  int CurrentEntry() const { return m_currentEntry; }
  double MarkerX() const { return m_markerX; }
  Vis2GraphTable* GraphTable() const { return m_graphTable; }
  Vis2Covariate* Graph(int i) const;
  QComboBox* UnitBox() const { return m_units; }
  QComboBox* CovariateBox() const { return m_covariateBox; }
  QComboBox* AxisBox() const { return m_axisBox; }

  // --- Following and leading the other views ---
  // What a click on point x of `graph` does (the viewer's select mode
  // found the graph's point): markers to x and a SelectionHint sent.
  bool OnPointClicked(Vis2Covariate* graph);
  // A unit chosen in box 2 / an axis chosen in box 7 (0 working age).
  void OnUnitChosen(int index);
  void OnAxisChosen(int index);
  void OnCovariateChosen(int index);
  // Moves every graph's marker to x.
  void SetMarkers(double x);
  // Builds the graphs of `unit` when it differs from the current one.
  void SetCurrentUnit(const std::string& unit);
  // Fits the drawing's new size and repaints.
  void Redraw();

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View* sender, std::intptr_t hint, ui::Hint* hintObject) override;
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;

 protected:
  void OnLButtonDown(unsigned flags, QPoint point) override;
  void OnMouseMove(unsigned, QPoint) override {}

 private:
  // Takes the document's database (nothing changes without a document).
  void TakeDatabase();
  // The unit text without its "[n]" in by-history mode.
  std::string UnitOf(std::string text) const;
  // `sql` with "WHERE <condition>" in front of ORDER BY.
  static std::string WithCondition(const std::string& sql, const std::string& condition);
  bool BuildGraphs(std::string unit);
  void CreateGraphTable(int rows);
  void RemoveEntry(int index);
  // Reads the first record of `unit` (see OnUnitChosen); false when there
  // is none.  Database errors reach the caller.
  bool FirstRecord(const std::string& unit, double& age, std::string& dateText);
  void Broadcast(SelectionHint& hint);
  void FollowHint(ui::View* sender, const SelectionHint& hint);

  dao::Database* m_db = nullptr;
  TLDataBase0* m_facade = nullptr;
  Vis2Tools* m_drawing = nullptr;
  Vis2GraphTable* m_graphTable = nullptr;
  std::vector<std::string> m_covariates;
  std::vector<std::vector<double>> m_limits;  // empty: no limit fields
  std::vector<std::string> m_measureUnits;
  std::string m_ageUnit;
  std::vector<std::string> m_conditions;  // one per combo entry, or none
  bool m_hasConditions = false;
  std::string m_sql;  // the statement without the entry's condition
  std::string m_currentUnit;
  int m_currentEntry = 0;
  bool m_ageAxis = true;
  bool m_byHistory = false;
  bool m_eventsPane = false;
  bool m_updating = false;
  double m_markerX = 0;
  QComboBox* m_units = nullptr;
  QComboBox* m_covariateBox = nullptr;
  QComboBox* m_axisBox = nullptr;
};
