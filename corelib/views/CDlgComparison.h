#pragma once
// "Comparison" (dialog 200): a base submodel of a model (among its
// estimated submodels, in "Compare") and the submodels to compare with it:
// those of the same model type whose statistical model is estimated and
// nested in the base's.  After OK the result holds the base followed by
// the chosen submodels in the order of "Selected" (empty without a base).
//
// Each submodel's stored record is read only for its check; the database
// does not change.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class TLDataBase0;

class CDlgComparison : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 200,
    IDC_COMPARE = 1037,
    IDC_UNSELECTED = 1038,
    IDC_SELECTED = 1039,
    IDC_SELECT_ALL = 1040,
    IDC_TO_UNSELECTED = 1041,
    IDC_TO_SELECTED = 1042,
    IDC_UNSELECT_ALL = 1043,
    IDC_TO_LABEL = 1094,
  };

  // Over the database facade (not owned) and the model's name; the third
  // argument is not used.
  CDlgComparison(TLDataBase0* facade, const char* modelName, void* unused = nullptr, QWidget* parent = nullptr);

  const std::vector<std::string>& Result() const { return m_result; }
  const std::vector<std::string>& Candidates() const { return m_candidates; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Rebuild();
  void Move(bool toSelected);
  void All(bool selected);

  TLDataBase0* m_facade;
  std::string m_modelName;
  std::vector<std::string> m_submodels;
  std::vector<std::string> m_candidates;
  std::vector<std::string> m_result;
};
