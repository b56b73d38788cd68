#pragma once
// What the survival and transition-probability displays share: the lists
// through which the user picks the display covariate and, for each other
// covariate, whether it is ignored, its start band and the range of bands
// it may end in.
//
// Bands are indexes into a covariate's ascending list of lower limits;
// band j spans limit j to limit j+1 and the last band has no upper limit.
// A range's upper end at the last band means "unlimited".

#include <string>
#include <vector>

class Covar;
class QWidget;

namespace band_choice {

// The control ids the two displays have in common.
enum : unsigned {
  IDC_DISPLAY_LIST = 1138,
  IDC_OTHER_LIST = 1139,
  IDC_OTHER_NAME = 1140,
  IDC_FROM_BAND = 1141,
  IDC_IGNORE = 1142,
  IDC_LOW_BAND = 1144,
  IDC_HIGH_BAND = 1145,
};

// One other covariate's choice, in band indexes.
struct BandRange {
  bool ignored = true;
  int from = 0;
  int low = 0;
  int high = 0;
};

// "%s (G %d)": the covariate's name and group.
std::string DisplayText(const Covar& covariate);
// The covariate's name followed by " Ignored", or by its start band and
// target range: " from [a,b] to [c,d]" with "Unlimited" for the open end
// of the last band.
std::string OtherText(const Covar& covariate, const BandRange& range);
// The covariate after `display` among `count` (0 past the last); -1 when
// there is only one.
int NextCovariate(int display, int count);
// Moves the three bands into 0 .. last band of a covariate with `bands`
// lower limits.
void ClampRange(BandRange& range, int bands);

// Fills list IDC_OTHER_LIST of `form` with the covariates of `listed`
// (indexes into `covariates` and `ranges`), each item's data its index.
void FillOtherList(QWidget* form, const Covar* covariates, const std::vector<BandRange>& ranges,
                   const std::vector<int>& listed);
// Refills the three band lists for covariate `other` (its range clamped
// first) and selects its bands: start bands as "[%lg,  %lg]" ("Above %lg"
// for the last), lower ends as "%lg", upper ends as the limits after the
// lower end and "Unlimited".  `lowHighEnabled` chooses whether the lists
// of the target range may be used.
void FillBandLists(QWidget* form, const Covar& covariate, BandRange& range, bool lowHighEnabled);
// Empties the three band lists.
void ClearBandLists(QWidget* form);
// Disables the three band lists and clears their selections.
void DisableBandLists(QWidget* form);
// Selects the item of IDC_OTHER_LIST whose data is `other`.
void SelectOther(QWidget* form, int other);

// The selection of a combo or list box `id` of `form`; -1 for none.
int Selection(const QWidget* form, unsigned id);

// Reads a number from `text` that is followed only by blanks; false when
// the text is no such number.
bool ParseNumber(const std::string& text, double& value);

}  // namespace band_choice
