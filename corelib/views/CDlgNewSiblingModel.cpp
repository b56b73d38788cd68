/*
 * Registers the "Select Base Model" template and runs the dialog. The combo box holds the given
 * base-model names followed by "None", and it opens on "None". Each selection change stores the
 * combo index in m_selected, so "None" always reads as the number of base models. Reaching the
 * list with Alt held opens its drop-down.
 */
#include "corelib/views/CDlgNewSiblingModel.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QGuiApplication>

#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate SelectBaseModelTemplate() {
  ui::DialogTemplate t{"Select Base Model", 186, 58, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Base Model", 7, 7, 172, 8},
      {ControlKind::ComboBox, CDlgNewSiblingModel::IDC_BASE_MODELS, "", 7, 17, 172, 80,
       cs::kDropDownList | cs::kVScroll},
      {ControlKind::DefButton, ui::IDOK, "OK", 74, 38, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 38, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB base model";
    m.dialogs[CDlgNewSiblingModel::IDD] = SelectBaseModelTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDlgNewSiblingModel::CDlgNewSiblingModel(std::vector<std::string> baseModels, QWidget* parent)
    : ui::Dialog(IDD, parent), m_selected(static_cast<int>(baseModels.size())), m_baseModels(std::move(baseModels)) {
  OnNotify(IDC_BASE_MODELS, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) {
    if (auto* box = GetDlgItemAs<QComboBox>(IDC_BASE_MODELS)) m_selected = box->currentIndex();
  });
  OnNotify(IDC_BASE_MODELS, ui::CBN_SETFOCUS, [this](ui::NotifyInfo&) { OnFocus(); });
}

bool CDlgNewSiblingModel::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_BASE_MODELS)) {
    for (const std::string& name : m_baseModels) box->addItem(QString::fromStdString(name));
    box->addItem("None");
    // Starts on "None", whose index equals m_selected's initial value.
    box->setCurrentIndex(static_cast<int>(m_baseModels.size()));
  }
  return true;
}

// Reaching the list with an Alt key combination opens it.
void CDlgNewSiblingModel::OnFocus() {
  auto* box = GetDlgItemAs<QComboBox>(IDC_BASE_MODELS);
  // The visibility check keeps an already open drop-down from being opened again.
  if (box && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) && !box->view()->isVisible())
    box->showPopup();
}
