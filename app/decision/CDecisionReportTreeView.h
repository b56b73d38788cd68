#pragma once
// The report-list tree: the lower left pane of the decision frame.  A
// report list is a named set of units, each with the model whose decision
// is reported for it (table ReportLists: ListName, UnitName, ModelName;
// an entry of an integrated model stores "((name))" as its model, and a
// new list holds one placeholder row (list, " ", "") until units come).
// The tree shows the lists with their entries; this class also creates
// lists, adds and removes entries, and runs Process All Units and Process
// New Units.  Every change is one transaction: a failure keeps the rows
// as they were.  Each entry item keeps the unit and model of its row:
// they are never read back from the item's text, which a unit's own name
// may resemble ("W1 <<Nope>>").

#include <map>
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

  // One row of a list: the unit and the model as the list stores it (the
  // CBM model, "((name))" for an entry of an integrated model, "" for the
  // placeholder of an empty list).
  struct Entry {
    std::string unit, model;
  };

  // Kind (DecisionItemKind) and text of the selected item; 0 and "" when none.
  void GetSelectedItem(int& kind, std::string& text) const;
  // The entries of the selected entry or list: the units, and the models as
  // the list stores them.
  void GetSelection(std::vector<std::string>& units, std::vector<std::string>& models) const;
  // The row of an entry item; null for other items.
  const Entry* EntryOf(ui::HTREEITEM item) const;
  // The text of an entry of `unit` with the stored `model` text.
  static std::string EntryText(const std::string& unit, const std::string& model);

  // Adds the units to the selected list, each with its model as the list
  // stores it (or all as entries of `integrated`); with `remove` their
  // entries of the same model leave every other list.  Units without a
  // name are left out; with none left nothing changes, and a new list
  // keeps its placeholder.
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

  // Shows what the selected list or entry stands for in the decision list
  // again; false when it stands for nothing there (no selection, the
  // blank entry of an empty list).
  bool ShowSelection();

  void ShowModelReport();
  // Enabled for an entry of a CBM model.
  bool CanViewModelReport() const;
  // The selected item is an entry of a CBM model: its unit and model.
  const Entry* SelectedEntryOfModel() const;

 private:
  // The list the commands act on: the selected list, or the list of the
  // selected entry; null otherwise.
  ui::HTREEITEM TargetList() const;
  void SelectList(const std::string& name);
  ui::HTREEITEM InsertEntry(ui::HTREEITEM list, const Entry& entry);
  // Tells the list view what `item` shows; false when it shows nothing.
  bool TellListView(ui::HTREEITEM item);
  // Makes sure ReportLists exists with its ModelName field.
  void EnsureTable();
  void Process(bool onlyNew);

  CDecisionListView* m_listView = nullptr;
  // The rows of the entry items shown.
  std::map<ui::HTREEITEM, Entry> m_entries;
};
