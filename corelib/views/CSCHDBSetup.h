#pragma once
// "Data Setup" (dialog 135): the diagram of setting up the data of a
// model, from attaching an input database or using local tables to the
// preprocessing and the modelling.  Its buttons are never disabled:
// "Preprocessing" opens the preprocessing scheme, "Modeling" the modelling
// scheme once the model has its input data; "Attach To Input DB" and "Use
// Local Tables" stand for steps the user takes outside the diagram and do
// nothing here.

#include "corelib/views/CSchemeGeneral.h"

class CSCHDBSetup : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Data Setup"; }
  enum : unsigned {
    IDD = 135,
    IDC_ATTACH_INPUT_DB = 1027,
    IDC_USE_LOCAL_TABLES = 1028,
    IDC_PREPROCESSING = 1029,
    IDC_CAPTION = 1030,
    IDC_SETUP_FRAME = 1031,
    IDC_SETUP_MODELING = 1032,
  };

  CSCHDBSetup();
  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override {}
  // Opens the preprocessing scheme of the model.
  void OnPreprocessing();
};
