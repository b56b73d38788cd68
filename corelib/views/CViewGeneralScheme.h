#pragma once
// The overview scheme (dialog 150): data preparation, modelling,
// decisions; the model's first window after a database is opened.

#include "corelib/views/CSchemeGeneral.h"

class CViewGeneralScheme : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Overview"; }
  enum : unsigned { IDD = 150 };
  CViewGeneralScheme();
  void OnDraw(draw::DC* dc) override;
};
