#pragma once
// The two-field scatter window: one numeric field of a table or stored
// query plotted against another, for the rows that satisfy a condition.
// The dialog bar at the top of the frame chooses the table (tables first,
// then queries), the horizontal and the vertical field (numeric fields
// only) and takes the condition, which is the user's own WHERE text;
// "Show" replaces the graph.  Every Cross Graph command opens a new
// window; nothing is stored.

#include <string>

#include "platform/ui/ChildFrame.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DialogBar.h"
#include "plotlib/CVisView.h"

class CTabXYView;
class Vis2Graph;
class TLDataBase0;

class CTabXYFrame : public ui::ChildFrame {};

class CDlgBarTabXY : public ui::DialogBar {
 public:
  CDlgBarTabXY();

  void SetTarget(TLDataBase0* database, CTabXYView* view) { m_database = database, m_view = view; }
  // The tables, then the stored queries; the first is chosen.
  void FillTableList();
  // The numeric fields of the chosen table or query fill both field lists.
  void OnTableChanged();
  void OnShow();

  std::string m_table, m_horizontal, m_vertical, m_condition;
  int TableCount() const { return m_tableCount; }
  int QueryCount() const { return m_queryCount; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnSize(int cx, int cy) override;

 private:
  ui::ComboBox m_tables, m_horizontalList, m_verticalList;
  TLDataBase0* m_database = nullptr;
  CTabXYView* m_view = nullptr;
  int m_tableCount = 0, m_queryCount = 0;
};

class CTabXYView : public CVisView {
 public:
  CTabXYView();
  ~CTabXYView() override;

  // Replaces the graph by an empty one the size of the client area.
  void NewGraph();
  // Plots `yField` against `xField` of the rows of `table` that satisfy
  // `condition`; the graph stays empty when no row does (after the message)
  // or after a database error.
  void ShowPoints(const std::string& table, const std::string& xField, const std::string& yField,
                  const std::string& condition);

  CDlgBarTabXY* GetDialogBar() const { return m_bar; }
  Vis2Graph* GetGraph() const { return m_graph; }

  bool OnCreate() override;
  void OnInitialUpdate() override;

 private:
  Vis2Tools* m_drawing = nullptr;
  CDlgBarTabXY* m_bar = nullptr;  // owned by the frame
  Vis2Graph* m_graph = nullptr;
  std::string m_table, m_horizontal, m_vertical, m_condition;
};
