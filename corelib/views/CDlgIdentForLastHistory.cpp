/*
 * Runs a modeless list of units or unit histories, from which report requests are built and passed
 * to the reporter callback. The constructor sets the interval mode. With a stored interval handed
 * in, m_bound becomes finite and the edit accepts a typed interval. Without one, m_bound stays
 * infinite and the decision model's interval is only shown. ShowMode refills the list for one of
 * three modes and disables Report and Selected Histories, which OnSelectionChanged enables again.
 * History listings first need ReadHistoryNumbers, whose per-unit values stay index-aligned with
 * m_units. OnReport turns the selection into a Request, and closing may write the typed interval
 * back to the Models table.
 */
#include "corelib/views/CDlgIdentForLastHistory.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include <QLineEdit>

#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CNumEdit.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/UnitHistories.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"

namespace {

using D = CDlgIdentForLastHistory;
using ui::ControlKind;
namespace cs = ui::cs;

constexpr const char* kIntervalLabel = "&Inspection Interval:";

ui::DialogTemplate LastHistoriesTemplate() {
  ui::DialogTemplate t{"Last Histories", 250, 196, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, D::IDC_SELECT_LABEL, "&Select Ident", 7, 7, 110, 8},
      {ControlKind::ListBox, D::IDC_UNITS, "", 7, 17, 110, 150, cs::kBorder | cs::kVScroll | cs::kSort | cs::kExtendedSel},
      {ControlKind::Button, D::IDC_ALL_HISTORIES, "A&ll Histories", 7, 172, 110, 14},
      {ControlKind::Button, D::IDC_SELECTED_HISTORIES, "Selected &Histories", 127, 17, 116, 14, cs::kDisabled},
      {ControlKind::CheckBox, D::IDC_TIME_TO_REPLACE, "Calculate &Time to Replace", 127, 40, 116, 10},
      {ControlKind::CheckBox, D::IDC_FAILURE_RISK, "Report &Failure Risk", 127, 55, 116, 10},
      {ControlKind::CheckBox, D::IDC_CND_RELIABILITY, "Report C&onditional Reliability", 127, 70, 116, 10},
      {ControlKind::CheckBox, D::IDC_CND_DENSITY, "Report Conditional &Density", 127, 85, 116, 10},
      {ControlKind::Static, D::IDC_INTERVAL_LABEL, kIntervalLabel, 127, 104, 116, 8},
      {ControlKind::Edit, D::IDC_INTERVAL, "", 127, 114, 116, 12, cs::kBorder | cs::kReadOnly},
      {ControlKind::DefButton, D::IDC_REPORT, "&Report", 127, 152, 55, 14, cs::kDisabled},
      {ControlKind::Button, ui::IDCANCEL, "&Close", 188, 152, 55, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB last histories";
    m.dialogs[D::IDD] = LastHistoriesTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_resources{Module()};

// Wraps the dialog's list control, so each handler can build one on the spot from the form and the
// control id.
struct ListOf : ui::ListBox {
  ListOf(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

bool Checked(const QWidget* form, unsigned id) { return ui::IsDlgButtonChecked(form, id) != 0; }

// The history numbers a unit's value stands for: 1 ... n, or 0 ... |n|
// when n is not positive.
std::vector<int> HistoriesOf(int value) {
  std::vector<int> numbers;
  // Example: 3 gives 1, 2, 3; -2 gives 0, 1, 2; 0 gives only 0.
  for (int h = value > 0 ? 1 : 0; h <= std::abs(value); ++h) numbers.push_back(h);
  return numbers;
}

}  // namespace

CDlgIdentForLastHistory::CDlgIdentForLastHistory(bool phm, std::vector<std::string> units, const double* interval,
                                                 TALVOModel* model, Reporter reporter, QWidget* parent)
    : ui::Dialog(IDD, parent), m_phm(phm), m_units(std::move(units)), m_model(model), m_reporter(std::move(reporter)) {
  // The dialog deletes itself when its window is destroyed and then sends this message, so nothing
  // may touch it after DestroyWindow.
  SetAutoDelete(true);
  SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);
  const StatModel* stat = m_model ? m_model->GetStatModel() : nullptr;
  // A handed-in interval means the interval is asked for: m_bound becomes finite (0 without a
  // positive beta), so IntervalAsked is true even then.
  if (interval) {
    // Time to replace is turned off, and OnInitDialog uses this flag to disable its check box.
    // Bound example: eta 1000 and beta 1 give Gamma(2) = 1, a mean of 1000 and a bound of 5.
    m_timeToReplace = false;
    // A two-hundredth of the mean time to failure eta Gamma(1 + 1/beta).
    if (stat && stat->Beta() > 0) m_bound = stat->Eta() * std::exp(LogGamma(1 + 1 / stat->Beta())) / 200;
    else m_bound = 0;
    m_interval = *interval;
  } else {
    // Without one, m_bound stays +infinity, so IntervalAsked is false and the decision model's
    // interval (0 without a model) is shown read-only.
    const OptModel* decision = m_model ? m_model->GetOptModel() : nullptr;
    m_interval = decision ? decision->GetInspInterval() : 0;
  }
  OnNotify(IDC_UNITS, ui::LBN_SELCHANGE, [this](ui::NotifyInfo&) { OnSelectionChanged(); });
  OnNotify(IDC_UNITS, ui::LBN_DBLCLK, [this](ui::NotifyInfo&) { OnReport(); });
  // Toggles the flag instead of reading the box. The box starts checked and enabled exactly when
  // the flag is true, and is disabled when it is false.
  OnCommand(IDC_TIME_TO_REPLACE, [this] { m_timeToReplace = !m_timeToReplace; });
  OnCommand(IDC_CND_RELIABILITY, [this] { OnReliabilityCheck(); });
  OnCommand(IDC_FAILURE_RISK, [this] { OnFailureRiskCheck(); });
  OnCommand(IDC_ALL_HISTORIES, [this] { OnSwitchHistories(); });
  OnCommand(IDC_SELECTED_HISTORIES, [this] { OnSelectedHistories(); });
  OnCommand(IDC_REPORT, [this] { OnReport(); });
}

CDlgIdentForLastHistory::~CDlgIdentForLastHistory() = default;

bool CDlgIdentForLastHistory::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_intervalEdit = std::make_unique<CNumEdit>();
  m_intervalEdit->SubclassDlgItem(IDC_INTERVAL, this);
  // Starts in last-histories mode with every unit, by index.
  std::vector<int> all(m_units.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  ShowMode(kLastHistories, all);
  ui::CheckDlgButton(this, IDC_TIME_TO_REPLACE, m_timeToReplace ? 1 : 0);
  ui::EnableDlgItem(this, IDC_TIME_TO_REPLACE, m_timeToReplace);
  auto* edit = GetDlgItemAs<QLineEdit>(IDC_INTERVAL);
  // Not asked: the edit stays read-only with the stored value. Asked: the label shows the bound,
  // and a stored interval below it is replaced by twice the bound; e.g. bound 5 and stored 3 show
  // 10.000000.
  if (!IntervalAsked()) {
    ui::SetDlgItemText(this, IDC_INTERVAL, sys::strprintf("%0.6f", m_interval));
  } else {
    ui::SetDlgItemText(this, IDC_INTERVAL_LABEL, kIntervalLabel + sys::strprintf(" (>=%0.2f)", m_bound));
    if (edit) edit->setReadOnly(false);
    ui::SetDlgItemText(this, IDC_INTERVAL, sys::strprintf("%0.6f", m_interval < m_bound ? 2 * m_bound : m_interval));
    m_intervalEdit->DecimalPointAppears(true);
  }
  // Failure risk and conditional reliability start checked; density starts unchecked but enabled,
  // since reliability is on.
  ui::CheckDlgButton(this, IDC_FAILURE_RISK, 1);
  ui::CheckDlgButton(this, IDC_CND_RELIABILITY, 1);
  return true;
}

void CDlgIdentForLastHistory::OnReliabilityCheck() {
  const bool on = Checked(this, IDC_CND_RELIABILITY);
  // Density is reported only together with reliability, so unchecking reliability clears and
  // disables it.
  if (!on) ui::CheckDlgButton(this, IDC_CND_DENSITY, 0);
  ui::EnableDlgItem(this, IDC_CND_DENSITY, on);
}

void CDlgIdentForLastHistory::OnFailureRiskCheck() {
  // The interval serves the failure-risk page, so its edit follows that box; a displayed-only
  // interval is left as it is.
  if (IntervalAsked()) ui::EnableDlgItem(this, IDC_INTERVAL, Checked(this, IDC_FAILURE_RISK));
}

void CDlgIdentForLastHistory::OnSelectionChanged() {
  const ListOf list(this, IDC_UNITS);
  // ShowMode disables both buttons after a refill, and a selection change enables them again;
  // Selected Histories is offered only while units, not histories, are listed.
  ui::EnableDlgItem(this, IDC_REPORT, list.GetSelCount() > 0);
  ui::EnableDlgItem(this, IDC_SELECTED_HISTORIES, m_mode == kLastHistories);
}

bool CDlgIdentForLastHistory::ReadHistoryNumbers() {
  // Read once per dialog; later listings reuse the cached values.
  if (m_numbersRead) return true;
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  bool inspections = true;
  // On failure All Histories is disabled and m_numbersRead stays false, so a later Selected
  // Histories tries the rebuild again.
  if (!unit_histories::RebuildHistories(db, inspections)) {
    ui::EnableDlgItem(this, IDC_ALL_HISTORIES, false);
    return false;
  }
  // One entry per unit, so the units after one without histories keep
  // their own numbers.
  m_historyNumbers.clear();
  for (const std::string& unit : m_units) m_historyNumbers.push_back(unit_histories::HistoryValue(*db, unit));
  m_numbersRead = true;
  return true;
}

void CDlgIdentForLastHistory::ShowMode(Mode mode, const std::vector<int>& units) {
  m_mode = mode;
  ListOf list(this, IDC_UNITS);
  // Drawing is off while the list is refilled, so it redraws once at the end.
  if (QWidget* w = ui::GetDlgItem(this, IDC_UNITS)) w->setUpdatesEnabled(false);
  list.ResetContent();
  for (const int u : units) {
    const std::string& unit = m_units[static_cast<std::size_t>(u)];
    if (mode == kLastHistories) {
      list.AddString(unit);
      continue;
    }
    const std::optional<int>& value = m_historyNumbers[static_cast<std::size_t>(u)];
    // A unit without a value is skipped, and the others are looked up by their own index. The list
    // sorts its strings, so entries appear in text order, not insertion order.
    if (!value) continue;
    for (const int h : HistoriesOf(*value)) list.AddString(sys::strprintf("%s[%d]", unit.c_str(), h));
  }
  if (QWidget* w = ui::GetDlgItem(this, IDC_UNITS)) w->setUpdatesEnabled(true);
  const bool unitsListed = mode == kLastHistories;
  ui::SetDlgItemText(this, IDC_ALL_HISTORIES, unitsListed ? "A&ll Histories" : "&Last Histories");
  setWindowTitle(unitsListed ? "Last Histories" : mode == kAllHistories ? "All Histories" : "Selected Histories");
  ui::SetDlgItemText(this, IDC_SELECT_LABEL, unitsListed ? "&Select Ident" : "&Select History");
  // The refill drops the selection, so the buttons that depend on it start disabled.
  ui::EnableDlgItem(this, IDC_REPORT, false);
  ui::EnableDlgItem(this, IDC_SELECTED_HISTORIES, false);
}

void CDlgIdentForLastHistory::OnSwitchHistories() {
  std::vector<int> all(m_units.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  // The button toggles. From either history listing it returns to units; from units it lists every
  // history of every unit, but only when the numbers can be read.
  if (m_mode != kLastHistories) {
    ShowMode(kLastHistories, all);
    return;
  }
  if (!ReadHistoryNumbers()) return;
  ShowMode(kAllHistories, all);
}

void CDlgIdentForLastHistory::OnSelectedHistories() {
  const ListOf list(this, IDC_UNITS);
  std::vector<std::string> chosen;
  // The selected names are matched back to their indices in m_units, so the listing follows
  // m_units' order, not the selection's. A name that appears twice in m_units lists both entries.
  for (const int item : list.GetSelItems()) chosen.push_back(list.GetText(item));
  if (!ReadHistoryNumbers()) return;
  std::vector<int> units;
  for (std::size_t i = 0; i < m_units.size(); ++i)
    for (const std::string& name : chosen)
      if (m_units[i] == name) {
        units.push_back(static_cast<int>(i));
        break;
      }
  ShowMode(kSelectedHistories, units);
}

double CDlgIdentForLastHistory::TypedInterval() const {
  const std::string text = ui::GetDlgItemText(this, IDC_INTERVAL);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod reads the leading number: "12.5x" gives 12.5, while empty text or "x" reads nothing and
  // gives NaN.
  return end == text.c_str() ? std::nan("") : value;
}

void CDlgIdentForLastHistory::OnReport() {
  const ListOf list(this, IDC_UNITS);
  if (list.GetSelCount() <= 0) return;
  if (IntervalAsked()) {
    const double typed = TypedInterval();
    // The negated test also rejects NaN. The edit is focused and selected, and Report does nothing
    // until a value at or above the bound is typed; only such a value replaces m_interval.
    if (!(typed >= m_bound)) {
      GotoDlgCtrl(IDC_INTERVAL);
      if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_INTERVAL)) edit->selectAll();
      ui::MessageBeep(sys::MB_ICONWARNING);
      return;
    }
    m_interval = typed;
  }
  Request request;
  request.timeToReplace = m_timeToReplace;
  request.phm = m_phm;
  request.interval = m_interval;
  const bool reliability = Checked(this, IDC_CND_RELIABILITY);
  if (Checked(this, IDC_FAILURE_RISK)) request.flags |= kFailureRiskPage;
  if (reliability) request.flags |= kReliabilityPage;
  if (reliability && Checked(this, IDC_CND_DENSITY)) request.flags |= kDensityPage;
  // One policy page plus one page per flag set; example: failure risk and reliability on, density
  // off give 3.
  const int pages = 1 + (request.flags & kFailureRiskPage ? 1 : 0) + (request.flags & kReliabilityPage ? 1 : 0) +
                    (request.flags & kDensityPage ? 1 : 0);
  for (const int item : list.GetSelItems()) {
    std::string name = list.GetText(item);
    int number = -1;
    // Example: "P-7[2]" gives unit "P-7" and number 2. A text without '[' keeps the whole name and
    // -1.
    if (m_mode != kLastHistories) {
      // "unit[n]": the unit before the last '[', the number after it.
      const std::size_t open = name.rfind('[');
      if (open != std::string::npos) {
        number = std::atoi(name.c_str() + open + 1);
        name.erase(open);
      }
    }
    // Each unit and its number are repeated once per page, so in history modes units and
    // historyNumbers stay the same length.
    for (int p = 0; p < pages; ++p) {
      request.units.push_back(name);
      if (m_mode != kLastHistories) request.historyNumbers.push_back(number);
    }
  }
  // Without a reporter, the request is built and dropped.
  if (m_reporter) m_reporter(request);
}

void CDlgIdentForLastHistory::StoreInterval() {
  TLDataBase0* db = m_model ? m_model->GetDataBase() : nullptr;
  if (!db) return;
  const double value = TypedInterval();
  // Text that is no number stores nothing.
  if (std::isnan(value)) return;
  try {
    // The row is picked by model and submodel name. With no such row nothing is written, and a
    // database error is shown without stopping the close.
    const std::unique_ptr<dao::Recordset> rs = db->GetDaoDatabase()->OpenRecordset(
        "SELECT InspectionInterval From Models WHERE Model=" + dao::QuoteValue(m_model->GetModelName()) +
        " AND SubModel=" + dao::QuoteValue(m_model->GetSubmodelName()));
    if (rs->IsEOF()) return;
    rs->Edit();
    rs->SetFieldValue("InspectionInterval", dao::Variant(value));
    rs->Update();
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONERROR);
  }
}

void CDlgIdentForLastHistory::OnCancel() {
  // The interval is stored only when it is asked for and its failure-risk page is on.
  // DestroyWindow then ends the dialog, which deletes itself.
  if (IntervalAsked() && Checked(this, IDC_FAILURE_RISK)) StoreInterval();
  DestroyWindow();
}
