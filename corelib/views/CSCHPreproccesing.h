#pragma once
#include "corelib/views/CSchemeGeneral.h"

// "Preprocessing" (dialog 170): the diagram of the preprocessing steps (the
// description tables, the data views, the command window) that lead to
// the data preparation for modelling, which its last button opens; the
// others stand for windows of the program and do nothing here.
class CSCHPreproccesing : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Preprocessing"; }
  enum : unsigned {
    IDD = 170,
    IDC_TITLE = 1000,
    IDC_TABLES_BOX = 1001,
    IDC_TABLES_CAPTION = 1002,
    IDC_COVARIATE_DESCRIPTIONS = 1003,
    IDC_EVENT_DESCRIPTIONS = 1004,
    IDC_COVARIATES_ON_EVENTS = 1005,
    IDC_VIEWS_CAPTION = 1006,
    IDC_INSPECTIONS = 1007,
    IDC_EVENTS = 1008,
    IDC_CROSS_GRAPHS = 1009,
    IDC_COMMAND = 1010,
    IDC_DATA_PREPARATION_STEP = 1011,
    IDC_VIEWS_BOX = 1012,
  };

  CSCHPreproccesing();
  void OnDraw(draw::DC* dc) override;
};
