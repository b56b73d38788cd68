/*
 * Keeps an owning, ordered list of tools in which the first registration of a name wins. OpenOn
 * sets each tool's printer mode and opens it on the pass's context, Register opens tools added
 * while the table is open, and Close closes them all. Copying rebuilds the list through each
 * tool's ACopy, and reading rebuilds it by registering each record in turn.
 */
#include "plotlib/DrawToolTable.h"

#include <cstring>

#include "platform/serial/Archive.h"

IMPLEMENT_SERIAL(DrawToolTable, serial::Object, 0)

namespace {
// Room for ten tools is reserved up front.
constexpr std::size_t kReserved = 10;
}

DrawToolTable::DrawToolTable() { m_tools.reserve(kReserved); }

DrawToolTable::DrawToolTable(const DrawToolTable& other) : serial::Object() {
  m_tools.reserve(kReserved);
  CopyFrom(&other);
}

DrawToolTable& DrawToolTable::operator=(const DrawToolTable& other) {
  CopyFrom(&other);
  return *this;
}

DrawToolTable::~DrawToolTable() = default;

void DrawToolTable::CopyFrom(const DrawToolTable* other) {
  if (!other || other == this) return;
  m_tools.clear();
  // Tools whose ACopy returns null are left out, so the copy can have fewer tools than the source.
  for (const auto& tool : other->m_tools)
    if (auto copy = tool->ACopy()) m_tools.push_back(std::move(copy));
}

int DrawToolTable::Edit() { return 0; }

int DrawToolTable::Register(std::unique_ptr<DrawTool> tool) {
  if (!tool) return -1;
  const std::string name = tool->Name();
  if (const int existing = GetIndex(name.c_str()); existing >= 0) return existing;
  // Only the context and scale are set here. The tool keeps the printer mode it already had.
  if (m_dc) tool->OpenOn(m_dc, m_scale);
  m_tools.push_back(std::move(tool));
  return static_cast<int>(m_tools.size()) - 1;
}

int DrawToolTable::GetIndex(const char* name) const {
  if (!name) return -1;
  for (std::size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

DrawTool* DrawToolTable::Get(int i) const {
  if (i < 0 || i >= static_cast<int>(m_tools.size())) return nullptr;
  return m_tools[static_cast<std::size_t>(i)].get();
}

void DrawToolTable::OpenOn(draw::DC* dc, int scale) {
  m_dc = dc;
  m_scale = scale;
  // The printer colours are made for paper without colour: a print in
  // shades of grey (one bit per pixel) takes them; a print in colour, a PDF
  // file among them, shows the colours of the screen.
  const int printing = dc && dc->IsPrinting() && dc->GetDeviceCaps(draw::BITSPIXEL) == 1 ? 1 : 0;
  for (const auto& tool : m_tools) {
    tool->SetPrinter(printing);
    tool->OpenOn(dc, scale);
  }
}

void DrawToolTable::Close() {
  for (const auto& tool : m_tools) tool->Close();
  m_dc = nullptr;
}

const serial::RuntimeClass* DrawToolTable::ToolClass() const { return RUNTIME_CLASS(DrawTool); }

void DrawToolTable::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint32_t>(m_tools.size());
    for (const auto& tool : m_tools) ar.WriteObject(tool.get());
    return;
  }
  std::uint32_t n = 0;
  ar >> n;
  // Every object record takes at least two bytes.
  ar.RequireBytes(n, 2);
  m_tools.clear();
  m_tools.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::unique_ptr<serial::Object> object = ar.ReadOwnedObject(ToolClass());
    // ReadOwnedObject is given ToolClass, so the record is of the table's kind. Registering drops
    // repeated names, so Size can end below n.
    Register(std::unique_ptr<DrawTool>(static_cast<DrawTool*>(object.release())));
  }
}
