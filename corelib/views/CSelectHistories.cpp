/*
 * A modal dialog that lists histories by label. The user marks rows by clicking their icon and
 * edits a minimum working age per row. The icons are drawn on demand from m_keep through
 * LVN_GETDISPINFO, so Click only changes m_keep and repaints. Label edits change only the list's
 * age cells. OnOK reads the cells of rows whose keep is 1 into m_minimumAges and assigns m_keep to
 * m_keepOut.
 */
#include "corelib/views/CSelectHistories.h"

#include <cstdlib>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/sys/Format.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CSelectHistories;

ui::DialogTemplate ExcludeHistoryTemplate() {
  ui::DialogTemplate t{"Exclude History", 186, 196, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::ListView, D::IDC_HISTORIES, "", 7, 7, 172, 150,
       cs::kReport | cs::kEditLabels | cs::kSingleSel | cs::kShowSelAlways | cs::kBorder},
      {ControlKind::CheckBox, D::IDC_APPLY_TO_ALL, "&Apply to All Histories", 7, 162, 120, 10},
      {ControlKind::DefButton, ui::IDOK, "OK", 74, 177, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 177, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB history exclusion";
    m.dialogs[D::IDD] = ExcludeHistoryTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// The icon of a history cell is drawn in its first pixels.
constexpr int kIconMargin = 4;

}  // namespace

CSelectHistories::CSelectHistories(const std::vector<std::string>& labels, std::vector<double>& minimumAges,
                                   std::vector<unsigned char>& keep, QWidget*)
    : ui::Dialog(IDD, nullptr), m_labels(labels), m_minimumAges(minimumAges), m_keepOut(keep), m_keep(keep) {
  OnNotify(IDC_HISTORIES, ui::NM_CLICK, [this](ui::NotifyInfo& info) { OnClick(info); });
  OnNotify(IDC_HISTORIES, ui::LVN_BEGINLABELEDIT, [this](ui::NotifyInfo& info) {
    info.result = 0;  // the age of any row may be edited
  });
  OnNotify(IDC_HISTORIES, ui::LVN_ENDLABELEDIT, [this](ui::NotifyInfo& info) { OnEndLabelEdit(info); });
  OnNotify(IDC_HISTORIES, ui::LVN_GETDISPINFO, [this](ui::NotifyInfo& info) {
    // Image 1 is IDI_MARKED and image 0 is IDI_NOT_MARKED, in the order OnInitDialog adds them.
    // Rows outside m_keep get no image.
    if (info.subItem == kHistoryColumn && info.index >= 0 && info.index < static_cast<int>(m_keep.size()))
      info.image = IsMarked(info.index) ? 1 : 0;
  });
}

ui::ListCtrl* CSelectHistories::List() const { return GetDlgItemAs<ui::ListCtrl>(IDC_HISTORIES); }

bool CSelectHistories::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_images.Create(16, 16);
  m_images.AddResource(IDI_NOT_MARKED);
  m_images.AddResource(IDI_MARKED);
  const ui::WaitCursor wait;
  sys::SendProgressBegin("Loading Data");
  if (ui::ListCtrl* list = List()) {
    list->DeleteAllItems();
    list->SetImageList(&m_images, ui::LVSIL_SMALL);
    list->SetExtendedStyle(ui::LVS_EX_GRIDLINES);
    list->InsertColumn(kAgeColumn, "Min. Working Age", ui::LVCFMT_LEFT, 150);
    list->InsertColumn(kHistoryColumn, "History No.", ui::LVCFMT_LEFT, 120);
    // The history column is shown first, although the age column was inserted first.
    list->SetColumnOrder({kHistoryColumn, kAgeColumn});
    // Every row starts unmarked; its age cell shows the first age passed.
    const std::string age = m_minimumAges.empty() ? "0.00" : sys::strprintf("%.2f", m_minimumAges.front());
    for (int row = 0; row < static_cast<int>(m_labels.size()); ++row) {
      list->InsertItem(row, age);
      list->SetItemText(row, kHistoryColumn, m_labels[row]);
      list->SetSubItemImage(row, kHistoryColumn, ui::I_IMAGECALLBACK);
    }
  }
  sys::SendProgressEnd();
  return true;
}

void CSelectHistories::OnClick(ui::NotifyInfo& info) {
  const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
  Click(info.index, info.subItem, info.point, shift);
}

void CSelectHistories::Click(int row, int column, const QPoint& point, bool shift) {
  ui::ListCtrl* list = List();
  if (!list || row < 0 || row >= static_cast<int>(m_keep.size())) return;
  const QRect cell = list->GetSubItemRect(row, kHistoryColumn, ui::LVIR_BOUNDS);
  // A click counts as on the icon when it falls within the image width plus kIconMargin of the
  // cell's left edge. With 16-pixel images, that means x below left + 20.
  const bool onIcon = column == kHistoryColumn && point.x() < cell.left() + m_images.GetImageSize().width() + kIconMargin;
  if (onIcon) {
    // A shift-click with an anchor on another row sets keep to 0 from the row after the anchor
    // through the clicked row, in either direction. With anchor 2 and row 5, rows 3, 4 and 5 are
    // cleared. The anchor row already holds 0, set when it became the anchor.
    if (shift && m_anchor && *m_anchor != row) {
      const int step = row > *m_anchor ? 1 : -1;
      for (int r = *m_anchor + step;; r += step) {
        m_keep[r] = 0;
        if (r == row) break;
      }
      m_anchor = row;
    } else if (IsMarked(row)) {
      m_keep[row] = 1;
      m_anchor.reset();
    } else {
      m_keep[row] = 0;
      m_anchor = row;
    }
    list->update();
    return;
  }
  // A click off the icon starts editing the row's label, with m_hook installed on the editor for
  // its WM_CHAR messages.
  if (QLineEdit* edit = list->EditLabel(row)) m_hook.Install(edit, WM_CHAR, true);
}

void CSelectHistories::OnEndLabelEdit(ui::NotifyInfo& info) {
  // The hook is taken off at every end of an edit, including a cancelled one.
  m_hook.Install(nullptr, WM_CHAR, true);
  if (!info.hasText) return;
  // An emptied cell becomes "0.00". Other text is stored unchecked, and OnOK reads it with atof,
  // which gives 0 for text that is not a number.
  const std::string text = info.text.empty() ? "0.00" : info.text;
  ui::ListCtrl* list = List();
  if (!list) return;
  auto* all = GetDlgItemAs<QCheckBox>(IDC_APPLY_TO_ALL);
  if (all && all->isChecked()) {
    for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemText(row, kAgeColumn, text);
  } else {
    list->SetItemText(info.index, kAgeColumn, text);
  }
  info.result = 0;  // the cells are set here
}

void CSelectHistories::OnOK() {
  ui::ListCtrl* list = List();
  const int rows = static_cast<int>(m_keep.size());
  if (m_minimumAges.size() < m_keep.size()) m_minimumAges.resize(m_keep.size(), 0.0);
  for (int row = 0; row < rows; ++row) {
    // Only rows with keep 1 take their age from the cell. Other rows keep the age passed in, or 0
    // when padded.
    if (m_keep[row] == 1 && list) m_minimumAges[row] = std::atof(list->GetItemText(row, kAgeColumn).c_str());
  }
  m_keepOut = m_keep;
  EndDialog(ui::IDOK);
}
