#pragma once
// The modal, resizable dialog "Select Model/Submodel": the models stored in
// table Models of the open database and, for the model chosen, its
// submodels; OK (or a double click on a submodel) gives the two names.
// While the mouse rests on a submodel, a popup shows its description.
//
// The controls are laid out by the dialog layout manager from a static
// table: the labels over the two lists, which take all extra height and
// share the width (the model list half of it, then a gap of up to 20
// pixels, the submodel list the rest), the buttons at their own size at
// the bottom right, 8 pixels apart.  The client area cannot be made
// smaller than button 1 with 8 pixels on every side.

#include <string>
#include <vector>

#include "corelib/views/CMyListBoxPopTextHook.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WinMgr.h"

class TLDataBase0;

class CDlgModelSubmodel : public ui::Dialog {
 public:
  static constexpr unsigned IDD = 201;
  static constexpr unsigned IDC_MODEL_LABEL = 1141;
  static constexpr unsigned IDC_SUBMODEL_LABEL = 1142;
  static constexpr unsigned IDC_MODELS = 1036;
  static constexpr unsigned IDC_SUBMODELS = 1037;

  CDlgModelSubmodel(TLDataBase0* database, QWidget* parent = nullptr);
  ~CDlgModelSubmodel() override;

  // The names chosen (empty at start; empty after OK when there is no model).
  std::string m_model;
  std::string m_submodel;

  ui::WinMgr& Layout() { return m_layout; }
  // The descriptions of the listed submodels, in list order.
  const std::vector<std::string>& Descriptions() const { return m_hook.m_texts; }
  // Refills the submodel list for the model selected now.
  void SetSubmodelList();

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnSize(int width, int height) override;
  void OnGetMinMaxInfo(MinMaxInfo& info) override;

 private:
  std::intptr_t OnWinMgr(const sys::Message& m);
  // Raises the list's horizontal extent to its widest item.
  void FitExtent(unsigned id);

  TLDataBase0* m_database;
  ui::WinMgr m_layout;
  int m_buttonMinWidth = 0;
  int m_buttonMinHeight = 0;
  CMyListBoxPopTextHook m_hook;
  bool m_laidOut = false;
};
