#include "plotlib/Vis2Report.h"

IMPLEMENT_DYNAMIC(Vis2Report, Vis2Tools)

Vis2Report::Vis2Report() : m_column(std::make_unique<Vis2Column>(1)) { m_column->SetParent(this); }

Vis2Report::~Vis2Report() = default;

// Appending after MakePages has no column to go to; the part joins the
// last page rather than being lost.
void Vis2Report::Append(Vis2* part) {
  if (m_column) m_column->Add(part);
  else if (!m_pages.empty()) m_pages.back()->Add(part);
}

int Vis2Report::MakePages(int) {
  if (!m_column) return m_pageCount;
  m_pages.push_back(std::move(m_column));
  m_pageCount = 1;
  Vis2Column& page = *m_pages.back();
  page.SetSize(page.Size());
  return 1;
}

std::vector<Vis2Column*> Vis2Report::Columns() const {
  std::vector<Vis2Column*> columns;
  if (m_column) columns.push_back(m_column.get());
  for (const auto& page : m_pages) columns.push_back(page.get());
  return columns;
}

Vis2Column* Vis2Report::CurrentPage() const {
  if (m_currentPage < 0 || m_currentPage >= static_cast<int>(m_pages.size())) return nullptr;
  return m_pages[static_cast<std::size_t>(m_currentPage)].get();
}

draw::Size Vis2Report::Size() {
  if (m_column) return m_column->Size();
  Vis2Column* page = CurrentPage();
  return page ? page->Size() : draw::Size();
}

void Vis2Report::OnDraw() {
  if (m_column) m_column->OnDraw();
  else if (Vis2Column* page = CurrentPage()) page->OnDraw();
}

// The report opens its own tables too, so that parts without a scope of
// their own find their tools open.
void Vis2Report::OpenOn(draw::DC* dc, int scale) {
  OpenTables(dc, scale);
  if (m_column) m_column->OpenOn(dc, scale);
  for (const auto& page : m_pages) page->OpenOn(dc, scale);
}

void Vis2Report::Close() {
  CloseTables();
  if (m_column) m_column->Close();
  for (const auto& page : m_pages) page->Close();
}
