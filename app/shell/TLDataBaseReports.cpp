// The decision report view of the program's database object and its pages.
#include "app/shell/TLDataBase.h"
#include "corelib/views/CVis2ViewMultiReport.h"

// Gives the view set through SetDecisionReportView, or GetMultiReportView() when none is set; the
// result can be null.
CVis2ViewMultiReport* TLDataBase::GetDecisionReportView() const {
  return m_decisionReport ? m_decisionReport.data() : GetMultiReportView();
}

// Passing null sends every later call back to the multi-report view.
void TLDataBase::SetDecisionReportView(CVis2ViewMultiReport* view) { m_decisionReport = view; }

void TLDataBase::GoToFirstPage() {
  // Each of the page calls below does nothing when neither view exists, and the two counts give 0.
  if (CVis2ViewMultiReport* view = GetDecisionReportView()) view->GoToFirstPage();
}

void TLDataBase::GoToLastPage() {
  if (CVis2ViewMultiReport* view = GetDecisionReportView()) view->GoToLastPage();
}

void TLDataBase::GoToNextPage() {
  if (CVis2ViewMultiReport* view = GetDecisionReportView()) view->GoToNextPage();
}

void TLDataBase::GoToPrevPage() {
  if (CVis2ViewMultiReport* view = GetDecisionReportView()) view->GoToPrevPage();
}

int TLDataBase::GetNumberOfPages() const {
  const CVis2ViewMultiReport* view = GetDecisionReportView();
  return view ? view->GetNumberOfPages() : 0;
}

int TLDataBase::GetPageNumber() const {
  const CVis2ViewMultiReport* view = GetDecisionReportView();
  return view ? view->GetPageNumber() : 0;
}
