/*
 * Implements the base drawing tool: a name, a printer mode and a scale, plus a device context that
 * OpenOn sets and Close or assignment clears.
 */
#include "plotlib/DrawTool.h"

#include "platform/serial/Archive.h"

IMPLEMENT_SERIAL(DrawTool, serial::Object, 0)

DrawTool::DrawTool(const char* name) : m_name(name ? name : "") {}

DrawTool::DrawTool(const DrawTool& other)
    : serial::Object(), m_name(other.m_name), m_printer(other.m_printer), m_scale(other.m_scale) {}

DrawTool& DrawTool::operator=(const DrawTool& other) {
  if (this != &other) {
    m_name = other.m_name;
    m_printer = other.m_printer;
    m_scale = other.m_scale;
  }
  // Cleared even on self-assignment, so an assigned tool always ends up closed.
  m_dc = nullptr;
  return *this;
}

// DrawToolTable's copying leaves out any tool that returns null here.
std::unique_ptr<DrawTool> DrawTool::ACopy() const { return nullptr; }

void DrawTool::OpenOn(draw::DC* dc, int scale) {
  m_dc = dc;
  m_scale = scale;
}

void DrawTool::Close() { m_dc = nullptr; }

int DrawTool::SetPrinter(int mode) {
  const int previous = m_printer;
  m_printer = mode;
  return previous;
}

void DrawTool::Edit() {}

void DrawTool::Assign(const DrawTool& other) { DrawTool::operator=(other); }

void DrawTool::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) ar << m_name;
  else ar >> m_name;
}
