#pragma once
// The report-list tree: the lower left pane of the decision frame.  A
// report list is a named set of units, each with the model whose decision
// is reported for it (table ReportLists: ListName, UnitName, ModelName;
// an entry of an integrated model stores "((name))" as its model, and a
// new list holds one placeholder row (list, " ", "") until units come).
// The tree shows the lists with their entries; this class also creates
// lists, adds and removes entries, and runs Process All Units and Process
// New Units.  Every change is one transaction: a failure keeps the rows
// as they were.

#include <optional>
#include <string>
#include <vector>

#include "app/decision/DecisionTreePane.h"

class CDecisionListView;

class CDecisionReportTreeView : public DecisionTreePane {
 public:
  CDecisionReportTreeView();

  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}
  void OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) override;

  void Rebuild();
  void SetListView(CDecisionListView* view) { m_listView = view; }

  // Kind (DecisionItemKind) and text of the selected item; 0 and "" when none.
  void GetSelectedItem(int& kind, std::string& text) const;
  // The entries of the selected entry or list.
  void GetSelection(std::vector<std::string>& units, std::vector<std::string>& models) const;
  // Appends the unit and model of one entry text: "unit <<model>>",
  // "unit ((integrated))" (the model keeps the parentheses) or the unit
  // alone (an empty model).
  static void SplitEntryText(const std::string& text, std::vector<std::string>& units,
                             std::vector<std::string>& models);
  // The text of an entry of `unit` with the stored `model` text.
  static std::string EntryText(const std::string& unit, const std::string& model);

  // Adds the units (with their models, or as entries of `integrated`) to
  // the selected list; with `remove` their entries of the same model leave
  // every other list.
  void AddToList(std::vector<std::string> units, const std::vector<std::string>& models, bool remove,
                 const std::optional<std::string>& integrated);
  void DeleteFromList(const std::vector<std::string>& units, const std::vector<std::string>& models);
  // Creates list `name`; false when it exists already or the database
  // refused it (said so).
  bool CreateList(const std::string& name);

  // The decisions of every unit allocated to a model, or of those that
  // have no decision for it yet.
  void ProcessAllUnits();
  void ProcessNewUnits();

  void ShowModelReport();
  // Enabled for an entry of a CBM model.
  bool CanViewModelReport() const;

 private:
  // The list the commands act on: the selected list, or the list of the
  // selected entry; null otherwise.
  ui::HTREEITEM TargetList() const;
  void SelectList(const std::string& name);
  void TellListView(ui::HTREEITEM item);
  // Makes sure ReportLists exists with its ModelName field.
  void EnsureTable();
  void Process(bool onlyNew);

  CDecisionListView* m_listView = nullptr;
};
