/*
 * Builds the comparison dialog from a template registered under its IDD and moves submodel names
 * between the Unselected and Selected lists. OnInitDialog fetches the model's submodel names into
 * the Compare box and calls Rebuild, which a change of Compare's selection also calls. Rebuild
 * reads each stored submodel and keeps those nested in the base and of its type, both in
 * Unselected and in m_candidates. Move, All and the double clicks only shuffle names between the
 * two lists, and OnOK reads the base and the Selected list into the result.
 */
#include "corelib/views/CDlgComparison.h"

#include <QComboBox>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelType.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CDlgComparison;

ui::DialogTemplate ComparisonTemplate() {
  ui::DialogTemplate t{"Comparison", 160, 157, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Compare", 7, 7, 30, 8},
      {ControlKind::ComboBox, D::IDC_COMPARE, "", 40, 5, 113, 80, cs::kDropDownList | cs::kSort | cs::kVScroll},
      {ControlKind::Static, D::IDC_TO_LABEL, "To:", 7, 22, 146, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Unselected", 7, 34, 53, 8},
      {ControlKind::ListBox, D::IDC_UNSELECTED, "", 7, 44, 53, 88, cs::kSort | cs::kVScroll | cs::kBorder},
      {ControlKind::Button, D::IDC_UNSELECT_ALL, "Unselect All", 63, 98, 34, 14},
      {ControlKind::Button, D::IDC_TO_SELECTED, "-->", 63, 62, 34, 14},
      {ControlKind::Button, D::IDC_TO_UNSELECTED, "<--", 63, 80, 34, 14},
      {ControlKind::Button, D::IDC_SELECT_ALL, "Select All", 63, 44, 34, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Selected", 100, 34, 53, 8},
      {ControlKind::ListBox, D::IDC_SELECTED, "", 100, 44, 53, 88, cs::kSort | cs::kVScroll | cs::kBorder},
      {ControlKind::DefButton, ui::IDOK, "OK", 49, 137, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 103, 137, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB comparison";
    m.dialogs[CDlgComparison::IDD] = ComparisonTemplate();
    return m;
  }();
  return module;
}

// Registered when this file's statics are initialized, so the template is in place before the
// dialog is built from IDD.
const ui::ResourceRegistration g_registration(Module());

// The list box `id` of `form`, attached for one use.
struct List : ui::ListBox {
  List(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

// Only a TALVOModel document yields a statistical model; any other document, or null, gives null
// and is left out by Rebuild.
const StatModel* StatModelOf(const ModelDocument* document) {
  const auto* model = dynamic_cast<const TALVOModel*>(document);
  return model ? model->GetStatModel() : nullptr;
}

// Any type other than the three named ones falls to the interpolated-data label; Rebuild refuses
// types outside its range before calling this.
const char* ToLabel(unsigned char type) {
  switch (type) {
    case kSimpleWeibull: return "To (simple weibull models only) :";
    case kPHMComplete: return "To (complete data models only) :";
    case kPHMIncomplete: return "To (incomplete data models only) :";
    default: return "To (interpolated data models only) :";
  }
}

}  // namespace

CDlgComparison::CDlgComparison(TLDataBase0* facade, const char* modelName, void*, QWidget* parent)
    : ui::Dialog(IDD, parent), m_facade(facade), m_modelName(modelName ? modelName : "") {
  OnCommand(IDC_SELECT_ALL, [this] { All(true); });
  OnCommand(IDC_UNSELECT_ALL, [this] { All(false); });
  OnCommand(IDC_TO_SELECTED, [this] { Move(true); });
  OnCommand(IDC_TO_UNSELECTED, [this] { Move(false); });
  OnNotify(IDC_UNSELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { Move(true); });
  OnNotify(IDC_SELECTED, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { Move(false); });
  OnNotify(IDC_COMPARE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { Rebuild(); });
}

bool CDlgComparison::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const ui::WaitCursor wait;
  if (m_facade) m_facade->GetSubmodelList(m_modelName, m_submodels, 1);
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_COMPARE)) {
    ui::ComboBox compare;
    compare.Attach(box);
    for (const std::string& name : m_submodels) compare.AddString(name);
    // With names, the first is chosen so Rebuild lists candidates for it at once; with none, no
    // base is selected and Rebuild leaves both lists empty.
    compare.SetCurSel(m_submodels.empty() ? -1 : 0);
  }
  Rebuild();
  return true;
}

void CDlgComparison::Rebuild() {
  const ui::WaitCursor wait;
  List unselected(this, IDC_UNSELECTED), selected(this, IDC_SELECTED);
  unselected.ResetContent();
  selected.ResetContent();
  m_candidates.clear();
  auto* box = GetDlgItemAs<QComboBox>(IDC_COMPARE);
  // Both lists and the candidates are already cleared, so an early return leaves nothing to
  // choose, and any earlier selection is dropped whenever the base changes.
  if (!box || box->currentIndex() < 0 || !m_facade) return;
  const std::string base = box->currentText().toStdString();
  const std::unique_ptr<ModelDocument> baseDocument = m_facade->ReadStoredModel(m_modelName, base);
  const StatModel* baseModel = StatModelOf(baseDocument.get());
  if (!baseModel) return;
  const unsigned char type = baseDocument->GetModelType();
  if (type < kSimpleWeibull || type > kPHMMarginal) {
    sys::MessageBox("Unknown model type found.(11)", sys::MB_OK);
    return;
  }
  ui::SetDlgItemText(this, IDC_TO_LABEL, ToLabel(type));
  for (const std::string& name : m_submodels) {
    if (name == base) continue;
    const std::unique_ptr<ModelDocument> document = m_facade->ReadStoredModel(m_modelName, name);
    const StatModel* model = StatModelOf(document.get());
    // The model check comes first, so the document is not dereferenced when it is null; only a
    // submodel of the same type and nested in the base is offered.
    if (model && model->IsSubmodelOf(*baseModel) && document->GetModelType() == type) {
      unselected.AddString(name);
      m_candidates.push_back(name);
    }
  }
}

void CDlgComparison::Move(bool toSelected) {
  List from(this, toSelected ? IDC_UNSELECTED : IDC_SELECTED), to(this, toSelected ? IDC_SELECTED : IDC_UNSELECTED);
  const int index = from.GetCurSel();
  if (index < 0) return;
  const std::string text = from.GetText(index);
  from.DeleteString(index);
  // Both list boxes are sorted, so AddString returns the position where the name landed and that
  // entry becomes the selection.
  to.SetCurSel(to.AddString(text));
}

void CDlgComparison::All(bool selected) {
  List unselectedList(this, IDC_UNSELECTED), selectedList(this, IDC_SELECTED);
  unselectedList.ResetContent();
  selectedList.ResetContent();
  // Refills both lists from the candidates rather than moving entries, so every candidate ends up
  // on one side.
  for (const std::string& name : m_candidates) (selected ? selectedList : unselectedList).AddString(name);
}

void CDlgComparison::OnOK() {
  m_result.clear();
  auto* box = GetDlgItemAs<QComboBox>(IDC_COMPARE);
  if (box && box->currentIndex() >= 0) {
    // The base comes first, then the Selected entries in list order, which is sorted.
    m_result.push_back(box->currentText().toStdString());
    const List selected(this, IDC_SELECTED);
    for (int i = 0; i < selected.GetCount(); ++i) m_result.push_back(selected.GetText(i));
  }
  EndDialog(ui::IDOK);
}
