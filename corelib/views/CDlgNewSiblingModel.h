#pragma once
// "Select Base Model" (dialog 183): one of the base models listed by the
// dialog that opens it, or "None".  The opener reads the index after OK:
// the position of the base model, or the number of base models for none.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CDlgNewSiblingModel : public ui::Dialog {
 public:
  enum : unsigned { IDD = 183, IDC_BASE_MODELS = 1144 };

  explicit CDlgNewSiblingModel(std::vector<std::string> baseModels, QWidget* parent = nullptr);

  int m_selected;

 protected:
  bool OnInitDialog() override;

 private:
  void OnFocus();

  std::vector<std::string> m_baseModels;
};
