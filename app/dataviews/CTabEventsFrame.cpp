/*
 * Lays out the events window: the splitter becomes the frame's widget before its panes exist, the
 * two panes are read back by type, and the grid opens only when the context's document is a
 * CTLDataDoc.
 */
#include "app/dataviews/CTabEventsFrame.h"

#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/shell/CTLDataDoc.h"
#include "platform/ui/Splitter.h"

bool CTabEventsFrame::OnCreateClient(ui::CreateContext& context) {
  auto* splitter = new ui::Splitter(this);
  setWidget(splitter);
  if (!splitter->CreateStatic(2, 1)) return false;
  if (!splitter->CreateView(0, 0, [] { return static_cast<ui::View*>(new CEventsView); }, QSize(10, 150), &context))
    return false;
  if (!splitter->CreateView(1, 0, [] { return static_cast<ui::View*>(new CGridView); }, QSize(10, 50), &context))
    return false;
  m_events = dynamic_cast<CEventsView*>(splitter->GetPane(0, 0));
  m_grid = dynamic_cast<CGridView*>(splitter->GetPane(1, 0));
  auto* doc = dynamic_cast<CTLDataDoc*>(context.currentDoc);
  if (m_grid != nullptr && doc != nullptr)
    m_grid->Open(doc->GetDataBase().GetDBPath(), "SELECT * FROM Events ORDER BY Ident,Date,WorkingAge", "Events", false);
  // Creation still fails when either pane is not of its expected type, even if the grid was
  // already opened.
  return m_events != nullptr && m_grid != nullptr;
}
