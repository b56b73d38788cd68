#pragma once
// "General Project Data" (dialog 147): the project title, model name,
// description and time unit of a model.  The opener sets the four texts,
// runs DoModal and, after IDOK, reads them back.  OK checks the texts
// (blanks around them do not count) in this order and keeps the dialog
// open on the first failure, with the focus on its field: a project
// title, a model name, a model name without the marker "_CMOD_" (which
// names the members of marginal model families), a time unit.

#include <string>

#include "platform/ui/Dialog.h"

class CDlgGenProjData : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 147,
    IDC_TIME_UNIT = 1025,
    IDC_PROJECT_TITLE = 1046,
    IDC_MODEL_NAME = 1047,
    IDC_DESCRIPTION = 1049,
  };

  explicit CDlgGenProjData(QWidget* parent = nullptr);

  std::string m_description;
  std::string m_projectTitle;
  std::string m_timeUnit;
  std::string m_modelName;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
  void OnOK() override;
};
