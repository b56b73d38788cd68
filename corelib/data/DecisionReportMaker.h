#pragma once
// The multi-unit decision report as the database facade offers it
// (TLDataBase0::MakeReportOnDecisionView and the members that page through
// the open report view).  Making the report needs the decision models, the
// model document and its report views, all above this layer: the views
// layer implements this interface (corelib/views/DecisionReportView.cpp)
// and installs it when the library loads.  Until one is installed no report
// can be made and the page members find no view.

#include <string>
#include <vector>

class CVis2ViewMultiReport;
class TLDataBase0;

class DecisionReportMaker {
 public:
  virtual ~DecisionReportMaker() = default;
  // See TLDataBase0::MakeReportOnDecisionView.
  virtual int MakeReport(TLDataBase0& db, std::vector<std::string>& units, std::vector<std::string>& models,
                         const std::vector<std::string>& integratedModels, bool batch, bool timeToReplace,
                         int parts) = 0;
  // The first multi-page report view of the facade's current model; null
  // when there is no current model or no such view.
  virtual CVis2ViewMultiReport* MultiReportView(const TLDataBase0& db) const = 0;
  // The page commands of that view.
  enum class PageCommand { kGoTo, kFirst, kLast, kNext, kPrevious };
  virtual void GoToPage(CVis2ViewMultiReport& view, PageCommand command, int page) = 0;
  virtual int PageNumber(const CVis2ViewMultiReport& view) const = 0;
  virtual int PageCount(const CVis2ViewMultiReport& view) const = 0;
};

// The installed maker; null when none is.
DecisionReportMaker* GetDecisionReportMaker();
// Installs `maker` (not owned; null removes it) and returns the previous one.
DecisionReportMaker* SetDecisionReportMaker(DecisionReportMaker* maker);
