#pragma once
// The right pane of the decision frame and the initial view of the
// decision document: the units of a CBM model, an integrated model or a
// report list with their latest decisions (the unit list manager), or the
// decision records of one unit (the unit details manager).  The two trees
// tell it what to show (SetViewType).
//
// It prints the "Short Decision Report": the shown units as a ruled table
// (the table printer), or one unit's records three to a page.

#include <memory>
#include <optional>
#include <string>

#include "app/decision/ListManager.h"
#include "platform/ui/ListView.h"

class CDaoTablePrinter;
class CTLDataDoc;
class TLDataBase0;

class CDecisionListView : public ui::ListView {
 public:
  // The fields of the printed unit table, in this order.
  static constexpr const char* kPrintedFields[] = {"UnitName",       "ModelName",        "IntegratedModelName",
                                                   "Decision",       "TimeToReplace",    "SampleDate",
                                                   "DecisionDate",   "UnitWorkingAge",   "HistoryWorkingAge",
                                                   "CurrentStatus"};

  CDecisionListView();
  ~CDecisionListView() override;

  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

  // Shows what a tree item of `viewType` stands for (see DecisionViewType).
  void SetViewType(int viewType, const std::optional<std::string>& unit, const std::optional<std::string>& key,
                   const std::optional<std::string>& integrated);
  // Reads what it shows from the database again, after a command changed
  // the decisions or the units of the models.
  void Refresh();
  int GetViewType() const { return m_viewType; }
  const std::string& GetUnitName() const { return m_unitName; }
  const std::string& GetKeyName() const { return m_keyName; }

  ListManager* GetManager() const { return m_current; }
  UnitListManager& GetUnitListManager() { return m_unitList; }
  UnitDetailsManager& GetUnitDetailsManager() { return m_unitDetails; }

  // View Model Report for this pane.
  void ShowModelReport();
  // Whether View Model Report is enabled: the selected rows share one
  // integrated model name (any case) and one model name.
  bool CanViewModelReport();

  // Printing.
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnEndPrinting(draw::DC* dc, ui::PrintInfo& info) override;

 private:
  // The statement of what is printed, and the table's title; false after
  // a message (printing is cancelled).
  bool PrintStatement(std::string& sql, std::string& title);
  void PrintUnitPage(draw::DC& dc, unsigned page);
  std::optional<std::string> IntegratedNameInList(int row, int column) const;

  CTLDataDoc* m_doc = nullptr;
  TLDataBase0* m_database = nullptr;
  UnitListManager m_unitList;
  UnitDetailsManager m_unitDetails;
  ListManager* m_current = &m_unitList;
  int m_viewType = 0;
  std::string m_unitName, m_keyName;
  std::optional<std::string> m_integrated;
  std::unique_ptr<CDaoTablePrinter> m_printer;
};
