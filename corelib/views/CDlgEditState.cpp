/*
 * Edits a working copy of one joint covariate state: a vector of band digits, one per covariate of
 * the model. OnInitDialog seeds the digits from the given state. FillLists then writes three
 * parallel list boxes (covariate, digit, band range), and SelectRow picks the current row, whose
 * band the drop-down below edits through OnBandChosen. All three lists and the shared scroll bar
 * follow m_top through ScrollTo and m_current through SelectRow, so they show the same rows. OK
 * checks only the initial age text; the digits leave the dialog when the opener calls ApplyTo.
 */
#include "corelib/views/CDlgEditState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QFont>
#include <QScrollBar>

#include "corelib/data/HyperIndex.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CNumEdit.h"
#include "platform/draw/Font.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

// The vertical scroll bar of dialog templates.
constexpr const char* kScrollBarClass = "ScrollBar";

ui::DialogTemplate EditStateTemplate() {
  ui::DialogTemplate t{"Edit Initial States", 262, 170, 0, "MS Sans Serif", 8, {}};
  // The lists get a border but no scroll bar of their own; the single IDC_SCROLL bar moves all
  // three together.
  constexpr unsigned kList = cs::kBorder;
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Variable", 7, 7, 110, 8},
      {ControlKind::Static, ui::IDC_STATIC, "State", 120, 7, 25, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Band", 148, 7, 90, 8},
      {ControlKind::ListBox, CDlgEditState::IDC_VARIABLES, "", 7, 17, 110, 62, kList},
      {ControlKind::ListBox, CDlgEditState::IDC_STATES, "", 120, 17, 25, 62, kList},
      {ControlKind::ListBox, CDlgEditState::IDC_BANDS, "", 148, 17, 95, 62, kList},
      {ControlKind::Custom, CDlgEditState::IDC_SCROLL, "", 244, 17, 10, 62, 0, kScrollBarClass},
      {ControlKind::Static, CDlgEditState::IDC_VARIABLE_COUNT, "", 7, 83, 110, 8},
      {ControlKind::Static, CDlgEditState::IDC_VARIABLE_NAME, "", 7, 99, 110, 10},
      {ControlKind::ComboBox, CDlgEditState::IDC_BAND_CHOICE, "", 120, 97, 123, 80,
       cs::kDropDownList | cs::kVScroll},
      {ControlKind::Static, CDlgEditState::IDC_STATE_COUNT, "", 120, 113, 110, 8},
      {ControlKind::Static, CDlgEditState::IDC_INITIAL_AGE_LABEL, "Initial Age", 7, 128, 50, 8},
      {ControlKind::Edit, CDlgEditState::IDC_INITIAL_AGE, "", 60, 126, 57, 12, cs::kBorder},
      {ControlKind::Button, CDlgEditState::IDC_RESET, "&Reset", 7, 148, 50, 14},
      {ControlKind::Button, CDlgEditState::IDC_RESET_ALL, "Reset &All", 62, 148, 50, 14},
      {ControlKind::DefButton, ui::IDOK, "OK", 148, 148, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 203, 148, 50, 14},
  };
  return t;
}

// The module is built once, on the first call, as a function-local static; later calls return the
// same object.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB state editor";
    m.dialogs[CDlgEditState::IDD] = EditStateTemplate();
    return m;
  }();
  return module;
}

// Registers the dialog resources and a factory for the "ScrollBar" class, so the Custom control of
// the template is created as a vertical QScrollBar.
struct Registration {
  const ui::ResourceRegistration resources{Module()};
  Registration() {
    ui::RegisterControlClass(kScrollBarClass, [](QWidget* parent) { return new QScrollBar(Qt::Vertical, parent); });
  }
};

// A namespace-scope object, so the registration runs during static initialization, before any
// dialog of this kind is built.
const Registration g_registration;

// The list box `id` of `form`, attached for one use.
struct List : ui::ListBox {
  // Attaches to the control each time it is built, so every handler reads the live list box.
  List(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

// The lists that share one selection and one top row; every loop over them applies the same change
// to each.
constexpr unsigned kLists[] = {CDlgEditState::IDC_VARIABLES, CDlgEditState::IDC_STATES, CDlgEditState::IDC_BANDS};

}  // namespace

CDlgEditState::CDlgEditState(const StatModel* model, const HyperIndex* state, QWidget* parent)
    : ui::Dialog(IDD, parent), m_model(model), m_state(state) {
  for (const unsigned id : kLists)
    OnNotify(id, ui::LBN_SELCHANGE, [this, id](ui::NotifyInfo&) {
      const List list(this, id);
      // A row that is already current is skipped, so clicking it again does not rebuild the band
      // choice.
      if (list.GetCurSel() >= 0 && list.GetCurSel() != m_current) SelectRow(list.GetCurSel());
    });
  OnNotify(IDC_BAND_CHOICE, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnBandChosen(); });
  OnNotify(IDC_INITIAL_AGE, ui::EN_CHANGE, [this](ui::NotifyInfo&) { CheckNumericEdit(GetDlgItem(IDC_INITIAL_AGE)); });
  OnCommand(IDC_RESET, [this] { OnReset(false); });
  OnCommand(IDC_RESET_ALL, [this] { OnReset(true); });
}

// Zero with no model or before OnInitDialog fills m_digits; after that m_digits has NCov entries,
// so this is NCov.
int CDlgEditState::Count() const { return m_model ? std::min<int>(m_model->NCov(), static_cast<int>(m_digits.size())) : 0; }

void CDlgEditState::ApplyTo(HyperIndex& state) const {
  // Copies only as many digits as both the vector and the state hold; deeper levels of the state
  // keep their values.
  for (int i = 0; i < static_cast<int>(m_digits.size()) && i < state.Depth(); ++i)
    state.SetState(static_cast<unsigned char>(i), m_digits[static_cast<std::size_t>(i)]);
}

// The limits are band start points: band b runs from limits[b] to limits[b + 1], and the last band
// has no upper end. With limits {0, 10, 20}, band 1 gives "[10, 20]", band 2 gives "[Above 20]",
// and band 3 gives an empty string.
std::string CDlgEditState::BandText(int covariate, int band) const {
  const std::vector<double>& limits = m_model->covariates[static_cast<std::size_t>(covariate)].Bands();
  const int n = static_cast<int>(limits.size());
  if (band < 0 || band >= n) return {};
  if (band == n - 1) return sys::strprintf("[Above %lg]", limits[static_cast<std::size_t>(band)]);
  return sys::strprintf("[%lg, %lg]", limits[static_cast<std::size_t>(band)], limits[static_cast<std::size_t>(band + 1)]);
}

bool CDlgEditState::OnInitDialog() {
  // Clearing first makes a second run of the dialog start again from the state, not from earlier
  // edits.
  m_digits.clear();
  if (m_state)
    for (int i = 0; i < m_state->Depth(); ++i) m_digits.push_back(m_state->GetState(static_cast<unsigned char>(i)));
  // Pads with zeros or truncates to one digit per covariate. A state of depth 3 under 5 covariates
  // gives d0 d1 d2 0 0.
  m_digits.resize(static_cast<std::size_t>(m_model ? m_model->NCov() : 0), 0);
  ui::Dialog::OnInitDialog();
  if (!m_initialMode) setWindowTitle("Edit Maintenance States");
  const int n = Count();
  if (auto* bar = GetDlgItemAs<QScrollBar>(IDC_SCROLL)) {
    bar->setRange(0, std::max(0, n - 1));
    // The bar is enabled only when there are more rows than kVisibleRows; the range still spans
    // every row, and ScrollTo clamps any slider position past the last full page.
    bar->setEnabled(n - 1 > 6);
    connect(bar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(action); });
  }
  ui::SetDlgItemText(this, IDC_VARIABLE_COUNT, sys::strprintf("Total Variable(s) = %d", n));
  if (QWidget* name = GetDlgItem(IDC_VARIABLE_NAME)) {
    QFont bold = name->font();
    bold.setFamily(QString::fromStdString(draw::MapFace("MS Sans Serif")));
    bold.setBold(true);
    name->setFont(bold);
  }
  // The age box and its label are hidden unless ShowInitialAge(true) was called; OnOK checks the
  // age only when they are shown.
  if (auto* age = GetDlgItem(IDC_INITIAL_AGE)) age->setVisible(m_showAge);
  ui::ShowDlgItem(this, IDC_INITIAL_AGE_LABEL, m_showAge);
  FillLists();
  // Runs after FillLists, so the lists already hold their rows when the selection and the band
  // choice are set.
  SelectRow(0);
  if (m_readOnly)
    for (const unsigned id : {IDC_VARIABLES, IDC_STATES, IDC_BANDS, IDC_SCROLL, IDC_INITIAL_AGE, IDC_BAND_CHOICE,
                              IDC_RESET, IDC_RESET_ALL})
      ui::EnableDlgItem(this, id, false);
  return true;
}

// Only the age text is exchanged; the digits change through the list and combo handlers, not
// through data exchange.
void CDlgEditState::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_INITIAL_AGE, m_initialAge); }

void CDlgEditState::FillLists() {
  List variables(this, IDC_VARIABLES), states(this, IDC_STATES), bandList(this, IDC_BANDS);
  for (ui::ListBox* l : {static_cast<ui::ListBox*>(&variables), static_cast<ui::ListBox*>(&states),
                         static_cast<ui::ListBox*>(&bandList)})
    l->ResetContent();
  for (int i = 0; i < Count(); ++i) {
    const int digit = m_digits[static_cast<std::size_t>(i)];
    // Row text is the 1-based covariate number, two spaces, then its name.
    variables.AddString(sys::strprintf("%d  %s", i + 1, m_model->covariates[static_cast<std::size_t>(i)].Name().c_str()));
    states.AddString(sys::strprintf("%d", digit));
    bandList.AddString(BandText(i, digit));
  }
  for (const unsigned id : kLists) {
    List list(this, id);
    // With no rows, the selection is cleared instead of pointing at a missing row.
    list.SetCurSel(m_current < Count() ? m_current : -1);
  }
  // Reapplies the current top row after the lists were refilled, keeping the three lists aligned.
  ScrollTo(m_top);
}

void CDlgEditState::FillBandChoice() {
  auto* box = GetDlgItemAs<QComboBox>(IDC_BAND_CHOICE);
  if (!box) return;
  box->clear();
  // With no current covariate, the box stays empty and the name and state-count labels keep their
  // old text.
  if (m_current >= Count()) return;
  const std::vector<double>& limits = m_model->covariates[static_cast<std::size_t>(m_current)].Bands();
  const int n = static_cast<int>(limits.size());
  // Each item is the band number, then its range; the item index equals the band digit, which
  // OnBandChosen relies on.
  for (int b = 0; b < n; ++b) {
    const double low = limits[static_cast<std::size_t>(b)];
    box->addItem(QString::fromStdString(
        b == n - 1 ? sys::strprintf("%d   [Above %lg]", b, low)
                   : sys::strprintf("%d   [%lg,  %lg]", b, low, limits[static_cast<std::size_t>(b + 1)])));
  }
  box->setCurrentIndex(m_digits[static_cast<std::size_t>(m_current)]);
  ui::SetDlgItemText(this, IDC_VARIABLE_NAME, m_model->covariates[static_cast<std::size_t>(m_current)].Name());
  ui::SetDlgItemText(this, IDC_STATE_COUNT, sys::strprintf("(# States = %d)", n));
}

void CDlgEditState::SelectRow(int row) {
  if (Count() == 0) return;
  // Out-of-range rows are clamped. With 10 rows, asking for row 12 selects row 9.
  m_current = std::clamp(row, 0, Count() - 1);
  for (const unsigned id : kLists) {
    List list(this, id);
    list.SetCurSel(m_current);
  }
  // The selected row stays in sight.
  if (m_current < m_top) ScrollTo(m_current);
  else if (m_current >= m_top + kVisibleRows) ScrollTo(m_current - kVisibleRows + 1);
  FillBandChoice();
}

void CDlgEditState::ScrollTo(int top) {
  // The top is kept between 0 and the last full page. With 10 rows that is 0 to 3, and with 5 rows
  // only 0.
  m_top = std::clamp(top, 0, std::max(0, Count() - kVisibleRows));
  for (const unsigned id : kLists) {
    List list(this, id);
    list.SetTopIndex(m_top);
  }
  if (auto* bar = GetDlgItemAs<QScrollBar>(IDC_SCROLL)) {
    // Blocks the bar's signals while its value is set from code, so the change is not handled
    // again by the dialog.
    const QSignalBlocker quiet(bar);
    bar->setValue(m_top);
  }
}

void CDlgEditState::OnScroll(int action) {
  auto* bar = GetDlgItemAs<QScrollBar>(IDC_SCROLL);
  if (!bar) return;
  // Qt emits actionTriggered with sliderPosition already moved by the action. Single and page
  // steps both move one row; other actions, such as a drag or a jump to either end, take the
  // slider position.
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
      ScrollTo(m_top - 1);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
      ScrollTo(m_top + 1);
      break;
    default:
      ScrollTo(bar->sliderPosition());
      break;
  }
}

void CDlgEditState::OnBandChosen() {
  auto* box = GetDlgItemAs<QComboBox>(IDC_BAND_CHOICE);
  // An index of -1 means the box was cleared, not that a band was chosen.
  if (!box || box->currentIndex() < 0 || m_current >= Count()) return;
  m_digits[static_cast<std::size_t>(m_current)] = static_cast<char>(box->currentIndex());
  // Refills every list so the digit and band text of the current row show the new choice.
  FillLists();
}

void CDlgEditState::OnReset(bool all) {
  for (int i = 0; i < Count(); ++i) {
    if (!all && i != m_current) continue;
    // Restores the digit from the opening state. A covariate beyond the state's depth, or any
    // covariate when there is no state, goes back to band 0.
    m_digits[static_cast<std::size_t>(i)] =
        m_state && i < m_state->Depth() ? m_state->GetState(static_cast<unsigned char>(i)) : 0;
  }
  FillLists();
  // Refilling the band choice moves the drop-down to the restored digit of the current row.
  FillBandChoice();
}

void CDlgEditState::OnOK() {
  // Reads the age text into m_initialAge; if the exchange fails, the dialog stays open.
  if (!UpdateData(true)) return;
  // Skipped when the working age is infinite, which is the default, or when the age is hidden.
  if (std::isfinite(m_workingAge) && m_showAge) {
    const auto refuse = [this](const std::string& text) {
      sys::MessageBox(text, sys::MB_OK);
      GotoDlgCtrl(IDC_INITIAL_AGE);
    };
    // Empty text and text of spaces only are both refused.
    if (m_initialAge.find_first_not_of(' ') == std::string::npos) {
      refuse("Please enter a value for Initial Age");
      return;
    }
    // Equal ages are refused too. With a working age of 12.5, "12.5" fails and the message shows
    // "(=12.50)".
    if (!(std::atof(m_initialAge.c_str()) < m_workingAge)) {
      refuse(sys::strprintf("The Initial Age should be less than the Working Age (=%0.2f)", m_workingAge));
      return;
    }
  }
  EndDialog(ui::IDOK);
}
