#pragma once
// The decision frame: the window a decision database opens in.  Three
// panes at once: the model tree (upper left), the report-list tree (lower
// left) and the decision list (right); selecting an item in either tree
// shows its units, or the unit's decisions, in the list.
//
// The frame owns the commands of the decision menu that act on the
// selection of the active pane: copy, cut, paste and delete of units,
// adding units to report lists, new report lists, decision reports,
// processing units, the last-history window and the list styles.  It
// keeps a clipboard of units (each with its model as a report list stores
// it, so that it is pasted as what it was copied as) and the two pane
// sizes in the profile.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ChildFrame.h"
#include "platform/ui/Splitter.h"

class CDecisionListView;
class CDecisionReportTreeView;
class CDecisionTreeView;
class CSplitterBackground;

namespace ui {
class CmdUI;
}  // namespace ui

// A splitter that writes one size to the profile when it goes: the left
// column's width (the main splitter) or the model tree's height (the left
// splitter).
class CDecisionSplitter : public ui::Splitter {
 public:
  CDecisionSplitter(const char* entry, bool column, QWidget* parent = nullptr);
  ~CDecisionSplitter() override;
  // The size to store, taken whenever the panes are laid out.
  int GetStoredSize() const { return m_size; }
  void TakeSize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  const char* m_entry;
  bool m_column;
  int m_size = 0;
};

// The left splitter: the model tree over the report-list tree.
class CDecision2Splitter : public CDecisionSplitter {
 public:
  explicit CDecision2Splitter(QWidget* parent = nullptr) : CDecisionSplitter("LHSize", false, parent) {}
};

class CDecisionView : public ui::ChildFrame {
 public:
  static constexpr const char* kSection = "DecFrame";

  // What Copy and Cut collected: the units, each with its model as a
  // report list stores it (the CBM model, or "((name))" for a unit taken
  // within an integrated model).
  struct Clipboard {
    std::vector<std::string> units, models;
  };

  CDecisionView();
  ~CDecisionView() override;

  bool OnCreateClient(ui::CreateContext& context) override;

  CDecisionListView* GetListView() const { return m_listView; }
  CDecisionTreeView* GetModelTree() const { return m_modelTree; }
  CDecisionReportTreeView* GetReportTree() const { return m_reportTree; }
  CDecisionSplitter* GetMainSplitter() const { return m_mainSplitter; }
  CDecision2Splitter* GetLeftSplitter() const { return m_leftSplitter; }
  const Clipboard& GetClipboard() const { return m_clipboard; }
  int GetMarkedStyle() const { return m_style; }

  // View Model Report, reached through the document.
  void OnViewModelReport();
  void OnUpdateViewModelReport(ui::CmdUI& cmdUI);

  // The decision frame that holds `view`, or null.
  static CDecisionView* Of(const QWidget* view);

 private:
  // The selection of the active pane; the integrated model's name goes to
  // `integrated` when asked.
  void Collect(std::vector<std::string>& units, std::vector<std::string>& models, std::string* integrated);
  // The rows of the active pane's selection, each unit with its own model
  // and the integrated model it lies in ("" for none): three arrays of one
  // length.  A report-list entry gives its model as the list stores it.
  void CollectRows(std::vector<std::string>& units, std::vector<std::string>& models,
                   std::vector<std::string>& integrated);
  // The selection of the active pane as report-list entries: each unit with
  // its own model as a list stores it; rows that name no model are left out.
  void CollectEntries(std::vector<std::string>& units, std::vector<std::string>& models);
  void MapCommands();
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnDeleteFromList();
  void OnAddToReportList();
  void OnCreateNewReportList();
  void OnCreateReports();
  void OnProcess(bool onlyNew);
  // After a command that wrote decisions: the list shows again what the
  // selection of `source` stands for (the pane the command took its units
  // from), whichever pane has the focus now, with the decisions written.
  void ShowAfterCommand(ui::View* source);
  void OnViewLastHistory();
  void OnStyle(int style);
  void UpdateStyle(ui::CmdUI& cmdUI, int style);
  void UpdateLastHistory(ui::CmdUI& cmdUI);
  // The report-list tree's selected kind is an entry or a list.
  bool ReportTreeOnEntryOrList() const;

  CDecisionSplitter* m_mainSplitter = nullptr;
  CDecision2Splitter* m_leftSplitter = nullptr;
  CSplitterBackground* m_background = nullptr;
  CDecisionListView* m_listView = nullptr;
  CDecisionTreeView* m_modelTree = nullptr;
  CDecisionReportTreeView* m_reportTree = nullptr;
  Clipboard m_clipboard;
  int m_style = 1;
};
