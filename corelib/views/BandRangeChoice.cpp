/*
 * Formats and fills the controls shared by the band-range displays and reads them back. Combo and
 * ListOf attach to a form's control by id. The text helpers turn a covariate's lower limits into
 * labels. FillBandLists clamps a range before it selects by band index, and SelectOther finds a
 * list item by the covariate index stored as its data.
 */
#include "corelib/views/BandRangeChoice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <QComboBox>
#include <QListWidget>

#include "corelib/data/Covar.h"
#include "platform/sys/Format.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListBox.h"

namespace band_choice {

namespace {

// Box() is null when the form has no such control, so every caller checks it before use.
struct Combo : ui::ComboBox {
  Combo(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};
struct ListOf : ui::ListBox {
  ListOf(const QWidget* form, unsigned id) { Attach(ui::GetDlgItem(form, id)); }
};

// Clear and Disable treat these three combos as one group.
constexpr unsigned kBandLists[] = {IDC_FROM_BAND, IDC_LOW_BAND, IDC_HIGH_BAND};

// The upper limit of band `band`: "%lg", or "Unlimited" for the last band.
std::string UpperText(const std::vector<double>& limits, int band) {
  // With limits {0,10,20}, band 2 gives "Unlimited" and band 0 gives "10".
  if (band + 1 >= static_cast<int>(limits.size())) return "Unlimited";
  return sys::strprintf("%lg", limits[static_cast<std::size_t>(band + 1)]);
}

// A band outside the limits yields 0.0 instead of reading past the vector.
double Lower(const std::vector<double>& limits, int band) {
  return band >= 0 && band < static_cast<int>(limits.size()) ? limits[static_cast<std::size_t>(band)] : 0.0;
}

}  // namespace

std::string DisplayText(const Covar& covariate) {
  return sys::strprintf("%s (G %d)", covariate.Name().c_str(), static_cast<int>(covariate.Group()));
}

std::string OtherText(const Covar& covariate, const BandRange& range) {
  if (range.ignored) return covariate.Name() + " Ignored";
  const std::vector<double>& limits = covariate.Bands();
  // The start band uses its own lower and upper limits; the target range runs from the lower limit
  // of band low to the upper limit of band high.
  return covariate.Name() + sys::strprintf(" from [%lg,", Lower(limits, range.from)) + UpperText(limits, range.from) +
         sys::strprintf("] to [%lg,", Lower(limits, range.low)) + UpperText(limits, range.high) + "]";
}

// With count 3, display 2 wraps to 0 and display 0 goes to 1.
int NextCovariate(int display, int count) {
  if (count <= 1) return -1;
  return display + 1 >= count ? 0 : display + 1;
}

void ClampRange(BandRange& range, int bands) {
  // With no bands, last is 0, so all three indexes become 0.
  const int last = std::max(0, bands - 1);
  range.from = std::clamp(range.from, 0, last);
  range.low = std::clamp(range.low, 0, last);
  range.high = std::clamp(range.high, 0, last);
}

void FillOtherList(QWidget* form, const Covar* covariates, const std::vector<BandRange>& ranges,
                   const std::vector<int>& listed) {
  ListOf list(form, IDC_OTHER_LIST);
  if (!list.List()) return;
  list.ResetContent();
  for (const int c : listed) {
    // Each item's data is the covariate index that SelectOther searches for. covariates[c] and
    // ranges[c] must exist for every listed c.
    const int item = list.AddString(OtherText(covariates[c], ranges[static_cast<std::size_t>(c)]));
    list.SetItemData(item, c);
  }
}

void ClearBandLists(QWidget* form) {
  for (const unsigned id : kBandLists) {
    Combo box(form, id);
    if (box.Box()) box.ResetContent();
  }
}

void DisableBandLists(QWidget* form) {
  for (const unsigned id : kBandLists) {
    Combo box(form, id);
    if (!box.Box()) continue;
    box.SetCurSel(-1);
    ui::EnableDlgItem(form, id, false);
  }
}

void FillBandLists(QWidget* form, const Covar& covariate, BandRange& range, bool lowHighEnabled) {
  const std::vector<double>& limits = covariate.Bands();
  const int bands = static_cast<int>(limits.size());
  // The clamp comes first so the SetCurSel calls below get indexes inside the lists. The caller's
  // range is changed in place.
  ClampRange(range, bands);
  ui::EnableDlgItem(form, IDC_FROM_BAND, true);
  ui::EnableDlgItem(form, IDC_LOW_BAND, lowHighEnabled);
  ui::EnableDlgItem(form, IDC_HIGH_BAND, lowHighEnabled);
  Combo from(form, IDC_FROM_BAND), low(form, IDC_LOW_BAND), high(form, IDC_HIGH_BAND);
  for (int b = 0; b < bands; ++b) {
    const double lower = limits[static_cast<std::size_t>(b)];
    if (from.Box())
      from.AddString(b + 1 < bands ? sys::strprintf("[%lg,  %lg]", lower, limits[static_cast<std::size_t>(b + 1)])
                                   : sys::strprintf("Above %lg", lower));
    if (low.Box()) low.AddString(sys::strprintf("%lg", lower));
  }
  if (high.Box()) {
    // Item k is the upper limit of band low+k, and "Unlimited" is the last band; hence the
    // selection high-low. For limits {0,10,20} and low 1, the items are "20" and "Unlimited", and
    // high 2 selects index 1.
    for (int b = range.low + 1; b < bands; ++b) high.AddString(sys::strprintf("%lg", limits[static_cast<std::size_t>(b)]));
    high.AddString("Unlimited");
  }
  if (from.Box()) from.SetCurSel(range.from);
  if (low.Box()) low.SetCurSel(range.low);
  if (high.Box()) high.SetCurSel(range.high - range.low);
}

void SelectOther(QWidget* form, int other) {
  ListOf list(form, IDC_OTHER_LIST);
  if (!list.List()) return;
  // If no item carries `other`, the current selection stays as it is.
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItemData(i) == other) {
      list.SetCurSel(i);
      return;
    }
}

int Selection(const QWidget* form, unsigned id) {
  // A combo is tried first, then a list box; a control of neither kind gives -1.
  if (auto* box = ui::GetDlgItemAs<QComboBox>(form, id)) return box->currentIndex();
  if (auto* list = ui::GetDlgItemAs<QListWidget>(form, id)) return list->currentRow();
  return -1;
}

bool ParseNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  // Only the space character may follow the number, so a trailing tab is refused. On failure
  // `value` is left unchanged.
  for (const char* p = end; *p; ++p)
    if (*p != ' ') return false;
  value = parsed;
  return true;
}

}  // namespace band_choice
