/*
 * Shows a modal form of four text fields (project title, model name, description, time unit),
 * exchanged with public string members through DoDataExchange. OnOK checks the trimmed text of the
 * controls and hands over to the base dialog's OK only when every check passes.
 */
#include "corelib/views/CDlgGenProjData.h"

#include <QLineEdit>
#include <QString>

#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CDlgGenProjData;

// Built once, on the first call, as a function-local static; the registration below keeps it for
// the program's run.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB general project data";
    m.dialogs[D::IDD] = {"General Project Data", 297, 94, 0, "MS Sans Serif", 8,
                         {
                             {ControlKind::Static, ui::IDC_STATIC, "Project Title", 7, 9, 50, 8},
                             {ControlKind::Edit, D::IDC_PROJECT_TITLE, "", 62, 7, 228, 12, cs::kBorder},
                             {ControlKind::Static, ui::IDC_STATIC, "CBM Model", 7, 25, 50, 8},
                             {ControlKind::Edit, D::IDC_MODEL_NAME, "", 62, 23, 228, 12, cs::kBorder},
                             {ControlKind::Static, ui::IDC_STATIC, "Description", 7, 41, 50, 8},
                             {ControlKind::Edit, D::IDC_DESCRIPTION, "", 62, 39, 228, 12, cs::kBorder},
                             {ControlKind::Static, ui::IDC_STATIC, "Time Unit", 7, 57, 50, 8},
                             {ControlKind::Edit, D::IDC_TIME_UNIT, "", 62, 55, 100, 12, cs::kBorder},
                             {ControlKind::DefButton, ui::IDOK, "OK", 186, 73, 50, 14},
                             {ControlKind::Button, ui::IDCANCEL, "Cancel", 240, 73, 50, 14},
                         }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDlgGenProjData::CDlgGenProjData(QWidget* parent) : ui::Dialog(IDD, parent) {}

// Moves the four strings between the members and the edit boxes, in the direction the exchange
// object carries.
void CDlgGenProjData::DoDataExchange(ui::DataExchange* dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_DESCRIPTION, m_description);
  ui::DDX_Text(dx, IDC_PROJECT_TITLE, m_projectTitle);
  ui::DDX_Text(dx, IDC_TIME_UNIT, m_timeUnit);
  ui::DDX_Text(dx, IDC_MODEL_NAME, m_modelName);
}

void CDlgGenProjData::OnOK() {
  // Reads straight from the control, not from the members, so the checks see what is typed even
  // before any exchange.
  const auto trimmed = [this](unsigned id) {
    return QString::fromStdString(ui::GetDlgItemText(this, id)).trimmed().toStdString();
  };
  // Shows the message and puts the focus on the failing field. Each check returns through it, so
  // the base OnOK is never reached after a failure.
  const auto refuse = [this](unsigned id, const char* message) {
    sys::MessageBox(message);
    if (QWidget* field = ui::GetDlgItem(this, id)) field->setFocus();
  };
  if (trimmed(IDC_PROJECT_TITLE).empty()) return refuse(IDC_PROJECT_TITLE, "Please enter the Project Title");
  const std::string model = trimmed(IDC_MODEL_NAME);
  if (model.empty()) return refuse(IDC_MODEL_NAME, "Please enter the CBM Model name");
  // The search is case-sensitive and runs on the trimmed name, so "_cmod_" is accepted.
  if (model.find("_CMOD_") != std::string::npos)
    return refuse(IDC_MODEL_NAME,
                  "The substring (\"_CMOD_\") is reserved for TALVO,\nUser should not specify it in model name.");
  if (trimmed(IDC_TIME_UNIT).empty()) return refuse(IDC_TIME_UNIT, "Please enter the Time Unit");
  ui::Dialog::OnOK();
}
