#pragma once
// The model tree: the upper left pane of the decision frame.  It shows the
// CBM models stored for decisions with their units, and the integrated
// models with their member models and units; selecting an item shows its
// units, or the unit's decisions, in the decision list.  It also serves the
// Models menu: a model's set-up script, its unit list and the model
// database connection script.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/CTableCommandView.h"
#include "app/decision/DecisionTreePane.h"

class CDecisionListView;
class CTLDataDoc;
class TLDataBase0;

class CDecisionTreeView : public DecisionTreePane, public ModelSetupScriptOwner {
 public:
  CDecisionTreeView();
  ~CDecisionTreeView() override;

  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}
  void OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) override;

  // Builds the tree from the database again; the models and integrated
  // models expanded before stay expanded, the item selected before stays
  // selected while it is there, and the decision list shows the database
  // as it now is.
  void Rebuild() override;
  // Stores `text` as the set-up script of `model`.
  bool SaveModelSetupScript(const std::string& model, const std::string& text) override;

  void SetListView(CDecisionListView* view) { m_listView = view; }
  const std::string& GetCurrentModel() const { return m_currentModel; }

  // The kind (DecisionItemKind) and text of the selected item; 0 and ""
  // when none.
  int GetSelectedKind() const;
  std::string GetSelectedText() const;

  // Appends the units of the selection and their models; the integrated
  // model the selection lies in goes to `integrated` when asked.
  void GetSelection(std::vector<std::string>& units, std::vector<std::string>& models, std::string* integrated);

  // Shows what the selected item stands for in the decision list again, as
  // when the tree becomes the active pane; false when nothing is selected.
  bool ShowSelection();

  void ShowModelReport();
  // Whether View Model Report is enabled (an item other than the database
  // or an integrated model is selected); nullopt: nothing selected.
  std::optional<bool> CanViewModelReport() const;

  // The Models menu.
  void OnConnectScript();
  void OnInputDatabaseScript();
  void OnEditUnitList();

 private:
  class ConnectScriptOwner;
  void AddModel(ui::HTREEITEM parent, const std::string& model);
  // Tells the list view what the item shows.
  void TellListView(ui::HTREEITEM item, bool changeModel);
  // The texts of `item` and its parents, from the root down.
  std::vector<std::string> PathOf(ui::HTREEITEM item) const;
  // The item reached by `path`, or null.
  ui::HTREEITEM ItemAt(const std::vector<std::string>& path) const;
  void OnSelChanged();
  int KindOf(ui::HTREEITEM item) const;

  std::string m_currentModel;
  CDecisionListView* m_listView = nullptr;
  bool m_placed = false;
  // While the tree is rebuilt its selection changes tell nothing.
  bool m_rebuilding = false;
  std::string m_setupScript;
  std::unique_ptr<ConnectScriptOwner> m_connectOwner;
};
