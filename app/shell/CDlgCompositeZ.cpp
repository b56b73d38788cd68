/*
 * Runs the composite covariate dialog. OnInitDialog reads the current model's covariates and
 * fitted coefficients into m_terms and fills the name, the definition label, the submodel box
 * (existing submodels plus a proposed new name) and the two term lists. In partition mode the
 * group box holds m_groups, and m_group with m_groupIndex track its current entry; every change to
 * a term's group refills the lists, the group formula label and the state of OK. OnFinish checks
 * the submodel, covariate and group names, then stores the definition and submodel name and ends
 * the dialog. Hovering over either formula label shows its text in a popup of three terms per
 * line.
 */
#include "app/shell/CDlgCompositeZ.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CorelibResources.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/PopupText.h"
#include "platform/ui/Resources.h"

namespace {

constexpr const char* kGroupLikeCovariate =
    "One of the partition group names is the same as New Composite Covariate.\r\nRename one of them";
constexpr unsigned kDtVCenter = 0x4;  // DT_VCENTER alone: lines left-aligned as broken

QComboBox* Combo(const ui::Dialog* dialog, unsigned id) { return dialog->GetDlgItemAs<QComboBox>(id); }

}  // namespace

// Example: "Z=a+b+c+d+e" becomes " Z=a+b+c+d+e" with "=" at index 2 and an indent of a line break
// plus 3 blanks. The signs at 4, 6 and 8 count terms 1 to 3, and the third inserts the break,
// giving " Z=a+b+c", then "   +d+e" with "+d" under "a".
std::string FormulaPopupText(const std::string& formula) {
  std::string text = " " + formula;
  const size_t equals = text.find('=');
  // Without "=", the text comes back with just the leading blank and no breaks.
  if (equals == std::string::npos) return text;
  const std::string indent = "\r\n" + std::string(equals + 1, ' ');
  int terms = 1;
  // Past "=" and the sign of the first coefficient.
  for (size_t i = equals + 2; i < text.size(); ++i) {
    if (text[i] != '+' && text[i] != '-') continue;
    if (terms++ % 3 == 0) {
      text.insert(i, indent);
      // The sign now sits just after the inserted indent; stepping past the indent and then by ++i
      // keeps that sign from being counted again.
      i += indent.size();
    }
  }
  return text;
}

CDlgCompositeZ::CDlgCompositeZ(TLDataBase0* database, std::string name, std::vector<std::string> existing,
                               QWidget* parent)
    : ui::Dialog(IDD, parent), m_database(database), m_name(std::move(name)), m_existing(std::move(existing)) {
  OnCommand(IDC_PARTITION, [this] { OnPartition(); });
  OnCommand(IDC_INTO_GROUP, [this] { OnMove(true); });
  OnCommand(IDC_OUT_OF_GROUP, [this] { OnMove(false); });
  OnCommand(IDC_OK, [this] { OnFinish(); });
  OnNotify(IDC_UNSELECTED, ui::NM_SETFOCUS, [this](ui::NotifyInfo&) { OnListFocus(IDC_UNSELECTED, IDC_INTO_GROUP); });
  OnNotify(IDC_SELECTED, ui::NM_SETFOCUS, [this](ui::NotifyInfo&) { OnListFocus(IDC_SELECTED, IDC_OUT_OF_GROUP); });
  // Choosing an entry makes it the current group; leaving the box commits typed text as a rename
  // or a merge.
  OnNotify(IDC_GROUP, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnGroupChosen(); });
  OnNotify(IDC_GROUP, ui::CBN_KILLFOCUS, [this](ui::NotifyInfo&) { OnGroupEdited(); });
  // Holding Alt while either box takes focus opens its drop-down list.
  OnNotify(IDC_GROUP, ui::CBN_SETFOCUS, [this](ui::NotifyInfo&) { OnAltFocus(IDC_GROUP); });
  OnNotify(IDC_SUBMODEL, ui::CBN_SETFOCUS, [this](ui::NotifyInfo&) { OnAltFocus(IDC_SUBMODEL); });
}

CDlgCompositeZ::~CDlgCompositeZ() = default;

ui::ListCtrl* CDlgCompositeZ::List(unsigned id) const { return GetDlgItemAs<ui::ListCtrl>(id); }

bool CDlgCompositeZ::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  FitHeightTo(IDC_NEW_COVARIATE, 10);
  const auto* model = dynamic_cast<const TALVOModel*>(m_database->Model());
  // Without a model or a statistical model, m_terms stays empty and the definition shows a
  // combination of no terms.
  if (StatModel* stat = model != nullptr ? model->GetStatModel() : nullptr)
    for (int i = 0; i < stat->NCov(); ++i) m_terms.push_back({stat->Covariates()[i].Name(), stat->Covariates()[i].gamma, {}});
  ui::SetDlgItemText(this, IDC_NAME, m_name);
  ui::SetDlgItemText(this, IDC_DEFINITION, Combination(m_terms));

  if (model != nullptr) m_database->GetSubmodelList(model->GetModelName(), m_submodels, 0);
  // The proposed new submodel goes last in the box and is selected, so a new submodel is the
  // default.
  m_submodel = NextSubmodelName(m_submodels, "Z__");
  if (QComboBox* box = Combo(this, IDC_SUBMODEL)) {
    for (const std::string& s : m_submodels) box->addItem(QString::fromStdString(s));
    box->addItem(QString::fromStdString(m_submodel));
    box->setCurrentIndex(box->count() - 1);
  }
  // The arrow buttons stay disabled until one of the lists takes focus.
  for (unsigned id : {IDC_INTO_GROUP, IDC_OUT_OF_GROUP}) GetDlgItem(id)->setEnabled(false);
  for (unsigned id : {IDC_UNSELECTED, IDC_SELECTED}) {
    ui::ListCtrl* list = List(id);
    list->SetView(ui::LVS_REPORT);
    list->SetExtendedStyle(ui::LVS_EX_FULLROWSELECT | ui::LVS_EX_GRIDLINES);
    list->InsertColumn(0, "Name", ui::LVCFMT_LEFT, 80);
    list->InsertColumn(1, "Coefficient", ui::LVCFMT_LEFT, 80);
    if (id == IDC_SELECTED) list->InsertColumn(2, "Group", ui::LVCFMT_LEFT, 80);
  }
  // The labels let the mouse through to the dialog, which shows the popups.
  for (unsigned id : {IDC_DEFINITION, IDC_GROUP_FORMULA})
    GetDlgItem(id)->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Without tracking, moves would only arrive while a button is held.
  setMouseTracking(true);
  return true;
}

std::string CDlgCompositeZ::GroupFormula() const {
  std::vector<PartitionTerm> members;
  for (const PartitionTerm& t : m_terms)
    if (!m_group.empty() && SameText(t.group, m_group)) members.push_back(t);
  return Combination(members);
}

void CDlgCompositeZ::OnPartition() {
  // Both ways the group box and m_groups are emptied; the terms keep their groups, so a later
  // partition lists them again under those names.
  m_partition = !m_partition;
  QComboBox* box = Combo(this, IDC_GROUP);
  box->clear();
  m_groups.clear();
  if (m_partition) {
    ui::SetDlgItemText(this, IDC_PARTITION, "Cancel &Partition");
    for (size_t i = 0; i < m_terms.size(); ++i) {
      // Example: name "Z" with three terms gives Z_00, Z_01 and Z_02, one default group per term.
      m_groups.push_back(m_name + sys::strprintf("_%02zu", i));
      box->addItem(QString::fromStdString(m_groups.back()));
    }
    // With no terms there is no current group: index -1 and an empty name.
    m_groupIndex = m_groups.empty() ? -1 : 0;
    m_group = m_groups.empty() ? std::string() : m_groups.front();
    box->setCurrentIndex(m_groupIndex);
    RefillUnselected();
    RefillSelected();
    ShowGroupFormula();
    UpdateOk();
    FitHeightTo(IDC_PARTITION_DETAIL, 10);
  } else {
    ui::SetDlgItemText(this, IDC_PARTITION, "Specify &Partition");
    m_group.clear();
    m_groupIndex = -1;
    // Outside partition mode OK is enabled whatever groups the terms still carry.
    GetDlgItem(IDC_OK)->setEnabled(true);
    FitHeightTo(IDC_NEW_COVARIATE, 10);
  }
}

void CDlgCompositeZ::RefillUnselected() {
  ui::ListCtrl* list = List(IDC_UNSELECTED);
  list->DeleteAllItems();
  for (const PartitionTerm& t : m_terms) {
    // Only the terms without a group are listed here.
    if (!t.group.empty()) continue;
    const int row = list->InsertItem(list->GetItemCount(), t.name);
    list->SetItemText(row, 1, CoefficientText(t.gamma, true));
  }
}

void CDlgCompositeZ::RefillSelected() {
  ui::ListCtrl* list = List(IDC_SELECTED);
  list->DeleteAllItems();
  // Groups in the order of the group box, then any group no longer listed.
  std::vector<std::string> order = m_groups;
  // Groups missing from the box, such as those left from an earlier partition, are listed after
  // the box's own.
  for (const PartitionTerm& t : m_terms)
    if (!t.group.empty() && std::none_of(order.begin(), order.end(), [&](const std::string& g) { return SameText(g, t.group); }))
      order.push_back(t.group);
  for (const std::string& group : order)
    for (const PartitionTerm& t : m_terms) {
      if (t.group.empty() || !SameText(t.group, group)) continue;
      const int row = list->InsertItem(list->GetItemCount(), t.name);
      list->SetItemText(row, 1, CoefficientText(t.gamma, true));
      list->SetItemText(row, 2, t.group);
    }
}

void CDlgCompositeZ::ShowGroupFormula() { ui::SetDlgItemText(this, IDC_GROUP_FORMULA, GroupFormula()); }

void CDlgCompositeZ::UpdateOk() {
  // all_of is true for no terms, so OK stays enabled when the model has no covariates.
  const bool allGrouped = std::all_of(m_terms.begin(), m_terms.end(), [](const PartitionTerm& t) { return !t.group.empty(); });
  GetDlgItem(IDC_OK)->setEnabled(!m_partition || allGrouped);
}

void CDlgCompositeZ::OnMove(bool intoGroup) {
  ui::ListCtrl* list = List(intoGroup ? IDC_UNSELECTED : IDC_SELECTED);
  // The text typed in the box is used, not m_group, so a name not yet committed is taken; empty
  // text moves nothing.
  const std::string group = intoGroup ? TrimmedName(ui::GetDlgItemText(this, IDC_GROUP)) : std::string();
  if (intoGroup && group.empty()) return;
  std::vector<std::string> names;
  // The names are read before MoveTerms refills the lists, which would renumber the rows.
  for (int row : list->GetSelectedItems()) names.push_back(list->GetItemText(row, 0));
  MoveTerms(names, group);
  // The button is enabled again when its list next takes focus.
  GetDlgItem(intoGroup ? IDC_INTO_GROUP : IDC_OUT_OF_GROUP)->setEnabled(false);
}

void CDlgCompositeZ::MoveTerms(const std::vector<std::string>& names, const std::string& group) {
  for (const std::string& name : names)
    for (PartitionTerm& t : m_terms)
      if (SameText(t.name, name)) t.group = group;
  // Both lists are refilled because a move takes terms out of one and into the other.
  RefillSelected();
  RefillUnselected();
  ShowGroupFormula();
  UpdateOk();
}

void CDlgCompositeZ::OnListFocus(unsigned id, unsigned button) {
  ui::ListCtrl* list = List(id);
  // With rows but no selection the first row is selected, so the arrow button has something to
  // move.
  if (list->GetItemCount() > 0 && list->GetSelectedCount() == 0)
    list->SetItemState(0, ui::LVIS_SELECTED | ui::LVIS_FOCUSED, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
  GetDlgItem(button)->setEnabled(list->GetItemCount() > 0);
}

void CDlgCompositeZ::OnGroupChosen() { ChooseGroup(Combo(this, IDC_GROUP)->currentIndex()); }

void CDlgCompositeZ::ChooseGroup(int index) {
  // An index out of range, such as -1 from a box without a selection, falls back to the first
  // group, or to -1 when there are none.
  m_groupIndex = index >= 0 && index < static_cast<int>(m_groups.size()) ? index : (m_groups.empty() ? -1 : 0);
  m_group = m_groupIndex >= 0 ? m_groups[m_groupIndex] : std::string();
  Combo(this, IDC_GROUP)->setCurrentIndex(m_groupIndex);
  ShowGroupFormula();
}

void CDlgCompositeZ::OnGroupEdited() { SetCurrentGroupName(TrimmedName(ui::GetDlgItemText(this, IDC_GROUP))); }

void CDlgCompositeZ::SetCurrentGroupName(const std::string& typed) {
  // Ignored outside partition mode, without a current group, for empty text or for the unchanged
  // name.
  if (!m_partition || m_groupIndex < 0 || typed.empty() || typed == m_group) return;
  QComboBox* box = Combo(this, IDC_GROUP);
  const auto other = std::find_if(m_groups.begin(), m_groups.end(), [&](const std::string& g) { return SameText(g, typed); });
  // A match at the current index is the current group itself, differing at most by SameText, and
  // so a rename, not a merge.
  const bool merge = other != m_groups.end() && other - m_groups.begin() != m_groupIndex;
  // Merged into the group of that name, which becomes current; else renamed in place.
  const std::string name = merge ? *other : typed;
  // Example: current group Z_01 holds a and b, and "Z_02" is typed: a and b move to Z_02, index 2
  // becomes current, and Z_01 stays in the box with no terms.
  for (PartitionTerm& t : m_terms)
    if (SameText(t.group, m_group)) t.group = name;
  if (merge) {
    m_groupIndex = static_cast<int>(other - m_groups.begin());
  } else {
    m_groups[m_groupIndex] = typed;
    box->setItemText(m_groupIndex, QString::fromStdString(typed));
  }
  m_group = m_groups[m_groupIndex];
  box->setCurrentIndex(m_groupIndex);
  RefillSelected();
  ShowGroupFormula();
}

void CDlgCompositeZ::OnAltFocus(unsigned id) {
  QComboBox* box = Combo(this, id);
  // Opens the list only while Alt is held and only when it is not already open.
  if ((QApplication::keyboardModifiers() & Qt::AltModifier) && box != nullptr && !box->view()->isVisible()) box->showPopup();
}

bool CDlgCompositeZ::CheckName(const std::string& name, const char* what) {
  if (!IsScriptName(name)) {
    sys::MessageBox(sys::strprintf("The %s \"%s\" is not a valid name: it must begin with a letter or _ and hold "
                                   "only letters, digits and _.",
                                   what, name.c_str()),
                    sys::MB_OK);
    return false;
  }
  // Compared with SameText against the names given to the constructor.
  for (const std::string& existing : m_existing)
    if (SameText(existing, name)) {
      sys::MessageBox(sys::strprintf("The %s \"%s\" is already the name of a covariate.", what, name.c_str()), sys::MB_OK);
      return false;
    }
  return true;
}

void CDlgCompositeZ::OnFinish() {
  const std::string submodel = TrimmedName(ui::GetDlgItemText(this, IDC_SUBMODEL));
  // A refused submodel name sends the focus back to the submodel box.
  if (!AcceptSubmodelName(submodel, m_submodels)) {
    GotoDlgCtrl(IDC_SUBMODEL);
    return;
  }
  const std::string name = ui::GetDlgItemText(this, IDC_NAME);
  if (!CheckName(name, "covariate")) {
    GotoDlgCtrl(IDC_NAME);
    return;
  }
  if (m_partition) {
    // Each term's group is refused first if it equals the covariate name, then checked as a name;
    // these refusals leave the focus where it is.
    for (const PartitionTerm& t : m_terms) {
      if (SameText(t.group, name)) {
        sys::MessageBox(kGroupLikeCovariate, sys::MB_OK);
        return;
      }
      if (!CheckName(t.group, "group")) return;
    }
  }
  // The results are written only once every check has passed.
  m_submodel = submodel;
  m_definition = CompositeDefinition(name, m_terms, m_partition);
  EndDialog(ui::IDOK);
}

// --- Popups of long formulas ---

void CDlgCompositeZ::ShowPopup(ui::PopupText*& popup, unsigned label, const std::string& text) {
  // The popup goes at the label's top-left corner in screen coordinates.
  const QPoint corner = GetDlgItem(label)->mapToGlobal(QPoint(0, 0));
  if (popup == nullptr) {
    // Created on the first hover and reused afterwards.
    popup = new ui::PopupText;  // the dialog owns the window (its parent)
    popup->Create(corner, this, label);
    popup->SetFormat(kDtVCenter);
    popup->SetWindowText(FormulaPopupText(text));
  } else {
    popup->move(corner);
    // The definition popup keeps the text it was created with, while the group popup takes the
    // current group's formula each time it is shown.
    if (&popup == &m_groupPopup) popup->SetWindowText(FormulaPopupText(text));
  }
  if (!popup->isVisible()) popup->ShowDelayed(0);
}

void CDlgCompositeZ::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Label geometry is in the dialog's coordinates, like the event position; a hidden label never
  // counts as hovered.
  const auto over = [&](unsigned id) { return GetDlgItem(id)->isVisible() && GetDlgItem(id)->geometry().contains(at); };
  if (over(IDC_DEFINITION)) ShowPopup(m_definitionPopup, IDC_DEFINITION, Combination(m_terms));
  else if (m_definitionPopup != nullptr) m_definitionPopup->Cancel();
  // "=" means the current group has no term, and then neither a group popup is shown nor an open
  // one cancelled here.
  const bool groupHasTerm = GroupFormula() != "=";
  if (groupHasTerm && over(IDC_GROUP_FORMULA)) ShowPopup(m_groupPopup, IDC_GROUP_FORMULA, GroupFormula());
  else if (groupHasTerm && m_groupPopup != nullptr) m_groupPopup->Cancel();
  // The base dialog still gets every move.
  ui::Dialog::mouseMoveEvent(event);
}
