// The modelling document's launchers of the descriptive statistics of one
// and of two variables (the modal selection dialog stores the query of the
// chosen fields, then the conditions dialog studies them as the current
// model's modeless tool dialog) and of Integrate Models (its dialog becomes
// the tool dialog).  A launcher does not look for another tool dialog open
// already: the new one becomes the current one.  The document has one
// Integrate Models dialog at a time: a second launch brings it forward.
#include "app/dataviews/CDesStatistics1.h"
#include "app/dataviews/CDesStatistics1Con1.h"
#include "app/dataviews/CDesStatistics2.h"
#include "app/dataviews/CDesStatistics2Con2.h"
#include "app/decision/CDlgIntegratingModels.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"

namespace {
constexpr const char* kOneVariableQuery = "Descriptive_Statistics_One_Variable";
constexpr const char* kTwoVariableQuery = "Descriptive_Statistics_Two_Variable";
}  // namespace

void CTLDataDoc::MapStatisticsCommands() {
  OnCommand(talvo::ID_STATISTICS_ONE_VARIABLE, [this] { OnStatisticsOneVariable(); });
  OnCommand(talvo::ID_STATISTICS_TWO_VARIABLES, [this] { OnStatisticsTwoVariables(); });
  OnCommand(talvo::ID_INTEGRATE_MODELS, [this] { CDlgIntegratingModels::Open(m_database); });
}

void CTLDataDoc::OnStatisticsOneVariable() {
  std::vector<std::string> fields;
  std::string tableName;
  std::string condition;
  StatSourceFlags flags;
  {
    CDesStatistics1 selection(&m_database, m_database.GetDaoDatabase(), fields, tableName, kOneVariableQuery,
                              ui::AfxGetMainWnd());
    if (selection.DoModal() != static_cast<int>(ui::IDOK)) return;
    flags = selection.Flags();
    condition = selection.Condition();
  }
  CDesStatistics1Con1::Open(m_database.GetDaoDatabase(), tableName, kOneVariableQuery, fields, flags,
                            GetCurrentModel(), condition);
}

void CTLDataDoc::OnStatisticsTwoVariables() {
  std::vector<std::string> firsts, seconds;
  std::string tableName;
  std::string condition;
  StatSourceFlags flags;
  {
    CDesStatistics2 selection(&m_database, m_database.GetDaoDatabase(), firsts, seconds, tableName,
                              kTwoVariableQuery, ui::AfxGetMainWnd());
    if (selection.DoModal() != static_cast<int>(ui::IDOK)) return;
    flags = selection.Flags();
    condition = selection.Condition();
  }
  CDesStatistics2Con2::Open(m_database.GetDaoDatabase(), tableName, kTwoVariableQuery, firsts, seconds, flags,
                            GetCurrentModel(), condition);
}
