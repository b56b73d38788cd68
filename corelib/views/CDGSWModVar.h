#pragma once
// "Model Variables" of a plain Weibull model (dialog 144): only the
// submodel name and comment under which the model is stored.  The caller
// reads them after OK.

#include <string>

#include "corelib/views/SubmodelChoice.h"
#include "platform/ui/Dialog.h"

class ModelDocument;

class CDGSWModVar : public ui::Dialog {
 public:
  enum : unsigned { IDD = 144, IDC_SUBMODEL = 1060, IDC_COMMENT = 1061, IDC_CURRENT_SUBMODEL = 1048 };

  explicit CDGSWModVar(const ModelDocument* document, QWidget* parent = nullptr);

  std::string m_submodelName;
  std::string m_comment = " ";

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const ModelDocument* m_document;
  SubmodelChoice m_submodel{IDC_SUBMODEL, IDC_COMMENT};
};
