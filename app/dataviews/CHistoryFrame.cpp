/*
 * Makes a history graph view the frame's widget and builds its graphs right away for the units the
 * view read when it was created.
 */
#include "app/dataviews/CHistoryFrame.h"

#include "app/dataviews/CHistoryGraphView.h"

bool CHistoryFrame::OnCreateClient(ui::CreateContext& context) {
  ui::CreateContext own = context;
  own.newView = [] { return static_cast<ui::View*>(new CHistoryGraphView); };
  m_view = dynamic_cast<CHistoryGraphView*>(CreateView(own));
  if (m_view == nullptr) return false;
  setWidget(m_view);
  m_view->LoadGraphs(m_view->Units());
  return true;
}
