// The facade's multi-unit decision report and its report view, through the
// maker that the views layer installs (DecisionReportMaker.h).
#include "corelib/data/DecisionReportMaker.h"
#include "corelib/data/TLDataBase0.h"

namespace {
// The one maker shared by every TLDataBase0. While it is null, report creation returns
// kNoReportPage, paging does nothing, and page queries return -1.
DecisionReportMaker* g_maker = nullptr;
}  // namespace

DecisionReportMaker* GetDecisionReportMaker() { return g_maker; }

// Returns the maker being replaced so a caller can put it back later; passing null uninstalls the
// maker.
DecisionReportMaker* SetDecisionReportMaker(DecisionReportMaker* maker) {
  DecisionReportMaker* previous = g_maker;
  g_maker = maker;
  return previous;
}

int TLDataBase0::MakeReportOnDecisionView(std::vector<std::string>& units, std::vector<std::string>& models,
                                          bool batch, bool timeToReplace, const char* integratedModel, int parts) {
  // Gives every unit the same integrated model name, and a null pointer becomes an empty string:
  // for units {"A","B"} and nullptr the vector holds two empty strings.
  const std::vector<std::string> integratedModels(units.size(), integratedModel != nullptr ? integratedModel : "");
  return MakeReportOnDecisionView(units, models, integratedModels, batch, timeToReplace, parts);
}

int TLDataBase0::MakeReportOnDecisionView(std::vector<std::string>& units, std::vector<std::string>& models,
                                          const std::vector<std::string>& integratedModels, bool batch,
                                          bool timeToReplace, int parts) {
  if (g_maker == nullptr) return kNoReportPage;
  // A model whose load the user declined is not asked for again for the
  // next unit of this report.
  m_declinedLoads.emplace();
  // The guard resets m_declinedLoads when MakeReport returns or throws, so declined loads are
  // remembered only within this one report and ConfirmDecisionLoad records nothing outside it.
  struct Forget {
    std::optional<std::set<std::string>>& declined;
    ~Forget() { declined.reset(); }
  } forget{m_declinedLoads};
  return g_maker->MakeReport(*this, units, models, integratedModels, batch, timeToReplace, parts);
}

CVis2ViewMultiReport* TLDataBase0::GetMultiReportView() const {
  return g_maker != nullptr ? g_maker->MultiReportView(*this) : nullptr;
}

namespace {
void Page(const TLDataBase0& db, DecisionReportMaker::PageCommand command, int page) {
  if (g_maker == nullptr) return;
  if (CVis2ViewMultiReport* view = g_maker->MultiReportView(db)) g_maker->GoToPage(*view, command, page);
}
}  // namespace

void TLDataBase0::GoToReportPage(int page) { Page(*this, DecisionReportMaker::PageCommand::kGoTo, page); }
void TLDataBase0::GoToFirstPage() { Page(*this, DecisionReportMaker::PageCommand::kFirst, 0); }
void TLDataBase0::GoToLastPage() { Page(*this, DecisionReportMaker::PageCommand::kLast, 0); }
void TLDataBase0::GoToNextPage() { Page(*this, DecisionReportMaker::PageCommand::kNext, 0); }
void TLDataBase0::GoToPrevPage() { Page(*this, DecisionReportMaker::PageCommand::kPrevious, 0); }

int TLDataBase0::GetPageNumber() const {
  CVis2ViewMultiReport* view = GetMultiReportView();
  // A non-null view means g_maker is set, because GetMultiReportView returns null without a maker;
  // -1 means there is no maker or no view.
  return view != nullptr ? g_maker->PageNumber(*view) : -1;
}

int TLDataBase0::GetNumberOfPages() const {
  CVis2ViewMultiReport* view = GetMultiReportView();
  return view != nullptr ? g_maker->PageCount(*view) : -1;
}
