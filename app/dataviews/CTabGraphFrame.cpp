/*
 * Builds the two inspections frames on static splitters. Each OnCreateClient makes the splitter,
 * installs it as the frame's widget, creates every pane from a factory and then widens the graph
 * column to fit its toolbar. The pane getters keep no pointers: they look the pane up in the
 * splitter by row and column and cast it, so they return null before creation or when the cell
 * holds another type. CTabGraphFrame also registers an update handler that always checks View Last
 * History.
 */
#include "app/dataviews/CTabGraphFrame.h"

#include <algorithm>

#include <QLayout>

#include "app/dataviews/CEventsView.h"
#include "app/dataviews/CGridView.h"
#include "app/dataviews/CMultiGraphView.h"
#include "app/shell/ShellIds.h"
#include "platform/ui/Application.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Splitter.h"
#include "plotlib/CToolBarPsComboBox.h"

namespace {

// Wraps default construction of V into the factory that CreateView takes; the cast lets every
// lambda return the common base type.
template <class V>
ui::ViewFactory Factory() {
  return [] { return static_cast<ui::View*>(new V); };
}

// Null when the splitter is not made yet or the cell is not a V.
template <class V>
V* PaneAs(const ui::Splitter* splitter, int row, int col) {
  return splitter != nullptr ? dynamic_cast<V*>(splitter->GetPane(row, col)) : nullptr;
}

// The graph pane's column is at least as wide as the pane's toolbar, so
// that its unit, covariate and axis boxes show beside the buttons.
void FitGraphColumnToToolBar(ui::Splitter* splitter, int ideal) {
  const auto* graphs = PaneAs<CMultiGraphView>(splitter, 0, 0);
  if (graphs == nullptr || graphs->ToolBar() == nullptr) return;
  int current = 0, minimum = 0;
  splitter->GetColumnInfo(0, current, minimum);
  // Only the minimum is kept from the current column info. The wanted width is the toolbar's
  // preferred width plus the layout's left and right margins; e.g. a 300 toolbar with margins 5
  // and 5 asks for 310, which beats an ideal of 250.
  int width = graphs->ToolBar()->sizeHint().width();
  if (const QLayout* layout = graphs->layout())
    width += layout->contentsMargins().left() + layout->contentsMargins().right();
  splitter->SetColumnInfo(0, std::max(ideal, width), minimum);
}

}  // namespace

CTabGraphFrame::CTabGraphFrame() {
  // While it is active the window is the one of View Last History.
  // (Checked, not made available: the command stays with whoever handles it.)
  OnUpdateCommand(talvo::ID_VIEW_LAST_HISTORY, [this](ui::CmdUI& cmdUI) {
    cmdUI.SetCheck(1);
    const ui::Document* doc = GetActiveDocument();
    const ui::Application* app = ui::Application::Instance();
    const ui::MainFrame* main = app != nullptr ? app->GetMainFrame() : nullptr;
    // Enabled only if the active document, the main frame or the application has a handler for the
    // command; a missing document, frame or application counts as having none.
    cmdUI.Enable((doc != nullptr && doc->HasCommandHandler(talvo::ID_VIEW_LAST_HISTORY)) ||
                 (main != nullptr && main->HasCommandHandler(talvo::ID_VIEW_LAST_HISTORY)) ||
                 (app != nullptr && app->HasCommandHandler(talvo::ID_VIEW_LAST_HISTORY)));
  });
}

CTabGraphFrame::~CTabGraphFrame() = default;

bool CTabGraphFrame::OnCreateClient(ui::CreateContext& context) {
  m_splitter = new ui::Splitter(this);
  if (!m_splitter->CreateStatic(1, 2)) return false;
  setWidget(m_splitter);
  if (!m_splitter->CreateView(0, 0, Factory<CMultiGraphView>(), QSize(250, 250), &context) ||
      !m_splitter->CreateView(0, 1, Factory<CGridView>(), QSize(10, 50), &context))
    return false;
  // Runs only after both panes exist, because it reads the graph pane's toolbar.
  FitGraphColumnToToolBar(m_splitter, 250);
  return true;
}

CMultiGraphView* CTabGraphFrame::GetGraphView() const { return PaneAs<CMultiGraphView>(m_splitter, 0, 0); }
CGridView* CTabGraphFrame::GetGridView() const { return PaneAs<CGridView>(m_splitter, 0, 1); }

bool CTabGraphFrame4::OnCreateClient(ui::CreateContext& context) {
  m_splitter = new ui::Splitter(this);
  if (!m_splitter->CreateStatic(2, 2)) return false;
  setWidget(m_splitter);
  if (!m_splitter->CreateView(0, 0, Factory<CMultiGraphView>(), QSize(350, 350), &context) ||
      !m_splitter->CreateView(1, 0, Factory<CEventsView>(), QSize(350, 30), &context) ||
      !m_splitter->CreateView(0, 1, Factory<CGridView>(), QSize(100, 350), &context) ||
      !m_splitter->CreateView(1, 1, Factory<CGridView>(), QSize(100, 30), &context))
    return false;
  FitGraphColumnToToolBar(m_splitter, 350);
  return true;
}

CMultiGraphView* CTabGraphFrame4::GetGraphView() const { return PaneAs<CMultiGraphView>(m_splitter, 0, 0); }
CEventsView* CTabGraphFrame4::GetEventsView() const { return PaneAs<CEventsView>(m_splitter, 1, 0); }
// Both grids are CGridView; only their cell tells them apart.
CGridView* CTabGraphFrame4::GetInspectionsGrid() const { return PaneAs<CGridView>(m_splitter, 0, 1); }
CGridView* CTabGraphFrame4::GetEventsGrid() const { return PaneAs<CGridView>(m_splitter, 1, 1); }
