#pragma once
// "Model Variables" (dialog 127): the covariates of a proportional-hazards
// model, chosen from the columns of its working table, the shape option
// and the submodel name and comment under which the model is stored.
//
// The caller sets the current columns and the fix-shape flag before
// DoModal and reads the chosen ones after OK: the time column 1, the event
// column 0, the covariate columns in the order of "Selected".

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/Dialog.h"

class BinaryTable;
class ModelDocument;

class CDGModVar : public ui::Dialog {
 public:
  enum : unsigned { IDD = 127, IDC_SUBMODEL = 1058, IDC_COMMENT = 1059, IDC_FIX_SHAPE = 1098 };

  // Over the model's working table and its document (neither owned).
  CDGModVar(const BinaryTable* table, const ModelDocument* document, QWidget* parent = nullptr);

  std::int32_t m_timeColumn = -1;
  std::int32_t m_eventColumn = -1;
  std::vector<std::int32_t> m_covariateColumns;
  int m_fixShape = 0;
  std::string m_submodelName;
  std::string m_comment = " ";

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;

 private:
  const BinaryTable* m_table;
  const ModelDocument* m_document;
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
};
