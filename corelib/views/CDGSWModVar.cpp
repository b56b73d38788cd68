/*
 * Registers the short "Model Variables" template and runs it. OnInitDialog shows the document's
 * current submodel name in a disabled field and lets SubmodelChoice fill the name and comment
 * combos. Its notifications reach it through the handlers that Wire registers. OK closes only
 * after Confirm accepts the choice.
 */
#include "corelib/views/CDGSWModVar.h"

#include "corelib/data/ModelDocument.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate WeibullVariablesTemplate() {
  ui::DialogTemplate t{"Model Variables", 250, 82, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Current Submodel Name", 7, 7, 90, 8},
      {ControlKind::Edit, CDGSWModVar::IDC_CURRENT_SUBMODEL, "", 100, 5, 143, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::Static, ui::IDC_STATIC, "Submodel Name", 7, 24, 90, 8},
      {ControlKind::ComboBox, CDGSWModVar::IDC_SUBMODEL, "", 100, 22, 143, 80, cs::kVScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Comment", 7, 40, 90, 8},
      {ControlKind::ComboBox, CDGSWModVar::IDC_COMMENT, "", 100, 38, 143, 80, cs::kVScroll},
      {ControlKind::DefButton, ui::IDOK, "OK", 140, 62, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 193, 62, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB Weibull model variables";
    m.dialogs[CDGSWModVar::IDD] = WeibullVariablesTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDGSWModVar::CDGSWModVar(const ModelDocument* document, QWidget* parent)
    : ui::Dialog(IDD, parent), m_document(document) {
  // Wire registers its handlers through this adapter, which drops the NotifyInfo.
  m_submodel.Wire(this, [this](unsigned id, int code, std::function<void()> handler) {
    OnNotify(id, code, [handler](ui::NotifyInfo&) { handler(); });
  });
}

bool CDGSWModVar::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Without a document the current name is empty.
  const std::string current = m_document ? m_document->GetSubmodelName() : std::string();
  ui::SetDlgItemText(this, IDC_CURRENT_SUBMODEL, current);
  // The field is read-only in the template and is also disabled here.
  ui::EnableDlgItem(this, IDC_CURRENT_SUBMODEL, false);
  m_submodel.Fill(this, m_document, current, m_comment);
  return true;
}

void CDGSWModVar::OnOK() {
  // Confirm writes the name and comment; when it refuses, the dialog stays open.
  if (!m_submodel.Confirm(this, m_submodelName, m_comment)) return;
  EndDialog(ui::IDOK);
}
