/*
 * Edits a copy of the transition-probability descriptor and writes it back to the caller's
 * descriptor only on OK, so Cancel leaves that untouched. The Display list picks the covariate
 * shown; the Other list shows the remaining ones with their ranges. Picking one shows its name,
 * its Ignore box and three band lists, filled by helpers from band_choice. Every change is stored
 * in the copy first, then UpdateListOther and SetOtherDetails redraw from it, so the controls
 * follow the copy.
 */
#include "corelib/views/CDlgDispMatrix.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QFont>

#include "corelib/data/Covar.h"
#include "corelib/stat/TransitionModel.h"
#include "platform/draw/Font.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using namespace band_choice;
using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate MatrixTemplate() {
  ui::DialogTemplate t{"Display Transition Probabilities", 330, 200, 0, "MS Sans Serif", 8, {}};
  constexpr unsigned kList = cs::kBorder | cs::kVScroll;
  constexpr unsigned kDrop = cs::kDropDownList | cs::kVScroll;
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Display Variable", 7, 7, 110, 8},
      {ControlKind::ListBox, IDC_DISPLAY_LIST, "", 7, 17, 110, 70, kList},
      {ControlKind::Static, ui::IDC_STATIC, "Other Variables", 125, 7, 198, 8},
      {ControlKind::ListBox, IDC_OTHER_LIST, "", 125, 17, 198, 70, kList | cs::kHScroll},
      {ControlKind::Static, ui::IDC_STATIC, "Observation Interval", 7, 96, 70, 8},
      {ControlKind::Edit, CDlgDispMatrix::IDC_INTERVAL, "", 80, 94, 60, 12, cs::kBorder},
      {ControlKind::Static, CDlgDispMatrix::IDC_UNIT, "Unit", 145, 96, 60, 8},
      {ControlKind::CheckBox, IDC_IGNORE, "Ignore Variable: ", 7, 114, 75, 10},
      {ControlKind::Static, IDC_OTHER_NAME, "", 85, 112, 238, 14},
      {ControlKind::Static, ui::IDC_STATIC, "Transition from Value", 7, 134, 100, 8},
      {ControlKind::ComboBox, IDC_FROM_BAND, "", 7, 144, 100, 80, kDrop},
      {ControlKind::Static, ui::IDC_STATIC, "To Value", 115, 124, 150, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Between", 115, 134, 70, 8},
      {ControlKind::ComboBox, IDC_LOW_BAND, "", 115, 144, 70, 80, kDrop},
      {ControlKind::Static, ui::IDC_STATIC, "and", 193, 134, 70, 8},
      {ControlKind::ComboBox, IDC_HIGH_BAND, "", 193, 144, 70, 80, kDrop},
      {ControlKind::DefButton, ui::IDOK, "OK", 208, 176, 55, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 268, 176, 55, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB transition probability display";
    m.dialogs[CDlgDispMatrix::IDD] = MatrixTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_resources{Module()};

struct ListOf : ui::ListBox {
  ListOf(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

// The three band lists share one handler, which tells them apart by id.
constexpr unsigned kBandLists[] = {IDC_FROM_BAND, IDC_LOW_BAND, IDC_HIGH_BAND};

QFont DisplayFont(int points, bool bold) {
  QFont font(QString::fromStdString(draw::MapFace("MS Sans Serif")), points);
  font.setBold(bold);
  return font;
}

}  // namespace

CDlgDispMatrix::CDlgDispMatrix(DispMatrixDescriptor* descriptor, QWidget* parent)
    : ui::Dialog(IDD, parent), m_descriptor(descriptor), m_copy(*descriptor) {
  for (const unsigned id : kBandLists)
    OnNotify(id, ui::CBN_SELCHANGE, [this, id](ui::NotifyInfo&) { OnBandChosen(id); });
  OnNotify(IDC_DISPLAY_LIST, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnSelchangeListDisplay(); });
  OnNotify(IDC_OTHER_LIST, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnSelchangeListOther(); });
  OnCommand(IDC_IGNORE, [this] { OnIgnore(); });
}

// True only after OK, when the descriptor has been overwritten.
bool CDlgDispMatrix::Edit(DispMatrixDescriptor& descriptor) {
  CDlgDispMatrix dialog(&descriptor);
  return dialog.DoModal() == ui::IDOK;
}

// Without a transition model there are no covariates; otherwise the count is capped by the size of
// ignored, the range of indexes that RangeOf and StoreRange use.
int CDlgDispMatrix::Count() const {
  const TransitionModel* model = m_copy.transitionModel;
  return model ? std::min<int>(model->GetCovariateCount(), static_cast<int>(m_copy.ignored.size())) : 0;
}

// Packs one covariate's four per-covariate entries into a BandRange; StoreRange unpacks it,
// keeping ignored as 0 or 1.
BandRange CDlgDispMatrix::RangeOf(int covariate) const {
  const auto i = static_cast<std::size_t>(covariate);
  return {m_copy.ignored[i] != 0, m_copy.startingBand[i], m_copy.lowestEndBand[i], m_copy.highestEndBand[i]};
}

void CDlgDispMatrix::StoreRange(int covariate, const BandRange& range) {
  const auto i = static_cast<std::size_t>(covariate);
  m_copy.ignored[i] = range.ignored ? 1 : 0;
  m_copy.startingBand[i] = range.from;
  m_copy.lowestEndBand[i] = range.low;
  m_copy.highestEndBand[i] = range.high;
}

bool CDlgDispMatrix::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  for (const unsigned id : {unsigned{IDC_DISPLAY_LIST}, unsigned{IDC_OTHER_LIST}})
    if (QWidget* list = GetDlgItem(id)) list->setFont(DisplayFont(8, false));
  if (QWidget* name = GetDlgItem(IDC_OTHER_NAME)) name->setFont(DisplayFont(14, true));
  const int n = Count();
  // Brought into 0 to n - 1, or 0 when there are no covariates, before it is used to pick m_other
  // and the Display selection.
  m_copy.displayCovariate = std::clamp(m_copy.displayCovariate, 0, std::max(0, n - 1));
  m_other = NextCovariate(m_copy.displayCovariate, n);
  ListOf display(this, IDC_DISPLAY_LIST);
  display.ResetContent();
  // The Display list is not sorted, so each row equals its covariate index and
  // OnSelchangeListDisplay can store the selection as it is.
  for (int c = 0; c < n; ++c) display.AddString(DisplayText(m_copy.transitionModel->GetCovariates()[c]));
  UpdateListOther();
  display.SetCurSel(n > 0 ? m_copy.displayCovariate : -1);
  ui::SetDlgItemText(this, IDC_UNIT, "");
  ui::SetDlgItemText(this, IDC_INTERVAL,
                     m_copy.observationInterval > 0 ? sys::strprintf("%lg", m_copy.observationInterval) : "");
  SetOtherDetails();
  // With fewer than two covariates there is no other covariate to set, so the Ignore box and the
  // band lists stay disabled.
  if (n < 2) {
    ui::EnableDlgItem(this, IDC_IGNORE, false);
    DisableBandLists(this);
  }
  return true;
}

void CDlgDispMatrix::UpdateListOther() {
  const int n = Count();
  if (n < 2) return;
  std::vector<int> listed;
  // Ranges are kept for every covariate, indexed by covariate, while the list itself leaves out
  // the displayed one.
  std::vector<BandRange> ranges;
  for (int c = 0; c < n; ++c) {
    ranges.push_back(RangeOf(c));
    if (c != m_copy.displayCovariate) listed.push_back(c);
  }
  FillOtherList(this, m_copy.transitionModel->GetCovariates(), ranges, listed);
}

void CDlgDispMatrix::SetOtherDetails() {
  ClearBandLists(this);
  if (Count() <= 1) return;
  if (m_other >= 0) {
    ui::SetDlgItemText(this, IDC_OTHER_NAME, m_copy.transitionModel->GetCovariates()[m_other].Name());
    SelectOther(this, m_other);
  }
  // With no other covariate the Ignore box is disabled, and an ignored one shows it checked;
  // either way its band lists stay disabled.
  if (m_other < 0 || m_copy.ignored[static_cast<std::size_t>(m_other)]) {
    if (m_other < 0) ui::EnableDlgItem(this, IDC_IGNORE, false);
    else ui::CheckDlgButton(this, IDC_IGNORE, 1);
    DisableBandLists(this);
    return;
  }
  ui::CheckDlgButton(this, IDC_IGNORE, 0);
  BandRange range = RangeOf(m_other);
  // The range is passed by reference and stored back after filling, so the copy holds what the
  // band lists show.
  FillBandLists(this, m_copy.transitionModel->GetCovariates()[m_other], range, true);
  StoreRange(m_other, range);
}

void CDlgDispMatrix::OnBandChosen(unsigned id) {
  const int selection = Selection(this, id);
  if (Count() < 2 || m_other < 0 || selection < 0) return;
  BandRange range = RangeOf(m_other);
  // The high list counts from the low band: with low at 2, entry 1 of the high list sets high to
  // 3. Raising low to 5 while high is 3 lifts high to 5.
  if (id == IDC_FROM_BAND) range.from = selection;
  else if (id == IDC_LOW_BAND) range.low = selection;
  else range.high = range.low + selection;
  if (range.high < range.low) range.high = range.low;
  StoreRange(m_other, range);
  // The list of the other covariates shows the range too.
  UpdateListOther();
  SetOtherDetails();
}

void CDlgDispMatrix::OnSelchangeListDisplay() {
  const int n = Count();
  const int selection = Selection(this, IDC_DISPLAY_LIST);
  if (n < 2 || selection < 0) return;
  m_copy.displayCovariate = selection;
  // When the new displayed covariate was the one being edited, editing moves on to the one
  // NextCovariate gives.
  if (m_other == selection) m_other = NextCovariate(selection, n);
  UpdateListOther();
  SetOtherDetails();
}

void CDlgDispMatrix::OnSelchangeListOther() {
  if (Count() < 2) return;
  const ListOf list(this, IDC_OTHER_LIST);
  const int item = list.GetCurSel();
  if (item < 0) return;
  // The item data holds the covariate index, since the list leaves out the displayed covariate and
  // its rows do not match indexes.
  m_other = static_cast<int>(list.GetItemData(item));
  SetOtherDetails();
}

void CDlgDispMatrix::OnIgnore() {
  if (Count() < 2 || m_other < 0) return;
  const auto i = static_cast<std::size_t>(m_other);
  // Toggles the flag and the box together; the Other list and the details then redraw, disabling
  // or refilling the band lists.
  m_copy.ignored[i] = m_copy.ignored[i] ? 0 : 1;
  ui::CheckDlgButton(this, IDC_IGNORE, m_copy.ignored[i]);
  UpdateListOther();
  SetOtherDetails();
}

void CDlgDispMatrix::OnOK() {
  double interval = 0;
  const bool number = ParseNumber(ui::GetDlgItemText(this, IDC_INTERVAL), interval);
  if (!number || interval <= 0) {
    // Text that is not a number and a number of 0 or less get different messages; both return the
    // focus to the interval edit and keep the dialog open.
    sys::MessageBox(number ? "Invalid value.\nMust be positive." : "Invalid data format", sys::MB_OK);
    GotoDlgCtrl(IDC_INTERVAL);
    return;
  }
  // Stores the interval, then copies the whole copy over the caller's descriptor, the only write
  // to it.
  m_copy.observationInterval = interval;
  *m_descriptor = m_copy;
  EndDialog(ui::IDOK);
}
