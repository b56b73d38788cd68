// The decision report view of the program's database object and its pages.
#include "app/shell/TLDataBase.h"
#include "corelib/views/CVis2ViewMultiReport.h"

CVis2ViewMultiReport* TLDataBase::GetDecisionReportView() const { return m_decisionReport.data(); }

void TLDataBase::SetDecisionReportView(CVis2ViewMultiReport* view) { m_decisionReport = view; }

void TLDataBase::GoToFirstPage() {
  if (m_decisionReport) m_decisionReport->GoToFirstPage();
}

void TLDataBase::GoToLastPage() {
  if (m_decisionReport) m_decisionReport->GoToLastPage();
}

void TLDataBase::GoToNextPage() {
  if (m_decisionReport) m_decisionReport->GoToNextPage();
}

void TLDataBase::GoToPrevPage() {
  if (m_decisionReport) m_decisionReport->GoToPrevPage();
}

int TLDataBase::GetNumberOfPages() const { return m_decisionReport ? m_decisionReport->GetNumberOfPages() : 0; }

int TLDataBase::GetPageNumber() const { return m_decisionReport ? m_decisionReport->GetPageNumber() : 0; }
