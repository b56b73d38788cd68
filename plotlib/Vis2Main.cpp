/*
 * Binds the drawing's root to the context it draws on. PrepareMappingFor fits the Mapping's world
 * and logical rectangles to the drawing's size and the context's resolution. Draw and OnPrint then
 * each run one pass through RunPass, which sets m_dc for that pass so the clipping stack can reach
 * the context. CreateMF takes the same steps on a recording context, and CreatePlaceableMF turns
 * its recording into SVG.
 */
#include "plotlib/Vis2Main.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <utility>

#include "platform/draw/Error.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/SvgExport.h"
#include "platform/serial/Archive.h"
#include "platform/ui/PrintInfo.h"

using draw::MulDiv;

IMPLEMENT_SERIAL(Vis2Main, Vis2Tools, 0)

namespace {
// The resolution of the screen the recordings are made for.
constexpr int kScreenDpi = 96;
}  // namespace

Vis2Main::Vis2Main(Vis2*, const draw::Point&, std::uint32_t, const draw::Size&, const std::vector<Vis2*>*)
    : m_mapping(std::make_unique<Mapping>()) {}

Vis2Main::~Vis2Main() = default;

void Vis2Main::Serialize(serial::Archive& ar) {
  Vis2Tools::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<std::uint8_t>(m_mapping ? 1 : 0);
    if (m_mapping) m_mapping->Serialize(ar);
    return;
  }
  std::uint8_t present = 0;
  ar >> present;
  // Loading always leaves a Mapping, a default one when the stored byte is 0, so Map() is not null
  // afterwards.
  m_mapping = std::make_unique<Mapping>();
  if (present) m_mapping->Serialize(ar);
}

int Vis2Main::Scale() const { return m_mapping ? m_mapping->Scale() : 1000; }

std::unique_ptr<Mapping> Vis2Main::SetMapping(std::unique_ptr<Mapping> mapping) {
  return std::exchange(m_mapping, std::move(mapping));
}

void Vis2Main::PrepareMappingFor(draw::DC* dc, const ui::PrintInfo* info, int itemHeight, int itemsPerPage) {
  if (!dc || !m_mapping) return;
  const draw::Size size = Size();
  const int px = dc->GetDeviceCaps(draw::LOGPIXELSX);
  const int py = dc->GetDeviceCaps(draw::LOGPIXELSY);
  const bool band = dc->IsPrinting() && info && itemHeight && itemsPerPage;
  long long height = size.cy;
  if (band) {
    // Example: height 5000, item height 300, 10 items per page, page 2 gives 5000 + 800 - 300 * 1
    // * 10 = 2800. The products run in long long and are clamped, so a large page number cannot
    // overflow int.
    height = static_cast<long long>(size.cy) + 800 -
             static_cast<long long>(itemHeight) * (static_cast<long long>(info->m_nCurPage) - 1) * itemsPerPage;
    height = std::clamp<long long>(height, INT_MIN, INT_MAX);
  }
  const int h = static_cast<int>(height);
  m_mapping->SetWorld(draw::Point(0, 0), draw::Point(size.cx, h));
  // Sizes are in thousandths of an inch, as the 800 for 0.8 inch shows: a width of 4000 at 96 per
  // inch gives 384 device units.
  const int width = MulDiv(size.cx, px, 1000);
  int left = 0, top = 0;
  if (dc->IsPrinting() && info) {
    // A printed page keeps the printed reports' margin: the drawing stands
    // at the top of the printed area (a band below 0.8 inch of room for the
    // page heading), centred across it, or at its left when wider.
    const draw::Rect area = ui::PrintedArea(*dc);
    left = area.left + std::max(0, (area.Width() - width) / 2);
    top = area.top;
  }
  // World y = 0 maps to the larger logical y, so the drawing stands upright. With h 2800 at 600
  // per inch the top logical y is 1680 + top.
  m_mapping->SetLogical(draw::Point(left, MulDiv(h, py, 1000) + top), draw::Point(left + width, top));
}

template <class Pass>
void Vis2Main::RunPass(draw::DC* dc, Pass pass) {
  if (!dc) return;
  m_dc = dc;
  const draw::Font font(10, 0, 0, 0, draw::FW_DONTCARE, false, false, false, draw::ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  const draw::Brush brush(0xFFFFFF);
  const draw::Pen pen(draw::PS_SOLID, 1, 0x000000);
  const draw::Font* oldFont = dc->SelectObject(&font);
  const draw::Brush* oldBrush = dc->SelectObject(&brush);
  const draw::Pen* oldPen = dc->SelectObject(&pen);
  OpenOn(dc, Scale());
  pass();
  // The previous objects go back before the function returns and destroys the font, brush and pen
  // it selected.
  dc->SelectObject(oldFont);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  Close();
  // Clip regions that the pass left pushed are dropped and the context's clipping is removed, so
  // the next pass starts unclipped.
  if (!m_clip.empty()) {
    m_clip.clear();
    dc->SelectClipRgn(nullptr);
  }
  m_dc = nullptr;
}

void Vis2Main::Draw(draw::DC* dc) {
  RunPass(dc, [this] { OnDraw(); });
}

void Vis2Main::OnPrint(draw::DC* dc, ui::PrintInfo* info) {
  RunPass(dc, [&] { Vis2Set::OnPrint(dc, info); });
}

void Vis2Main::SetClipLog(const draw::Region* region) {
  if (!m_dc || !region) return;
  draw::Region top = *region;
  // The first region is pushed as given; each later one is cut to the region beneath, so nested
  // clips can only shrink.
  if (!m_clip.empty()) top.CombineRgn(m_clip.back(), *region, draw::RGN_AND);
  m_clip.push_back(top);
  m_dc->SelectClipRgn(&m_clip.back());
}

void Vis2Main::ResetClip() {
  if (!m_dc || m_clip.empty()) return;
  m_clip.pop_back();
  m_dc->SelectClipRgn(m_clip.empty() ? nullptr : &m_clip.back());
}

draw::Recording Vis2Main::CreateMF(const char* file) {
  const draw::Size size = Size();
  // At least one pixel each way: 4000 x 3000 thousandths gives 384 x 288.
  const draw::Size pixels(std::max(1, MulDiv(size.cx, kScreenDpi, 1000)), std::max(1, MulDiv(size.cy, kScreenDpi, 1000)));
  draw::RecordingDC dc(draw::DeviceCaps::Display(pixels, kScreenDpi));
  // The Mapping must match this context before drawing; with no print info there is no page
  // placement.
  PrepareMappingFor(&dc, nullptr, 0, 0);
  Draw(&dc);
  draw::Recording recording = dc.TakeRecording();
  if (file) {
    const std::vector<std::uint8_t> bytes = recording.Save();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw draw::Error(std::string("Can't write the drawing to ") + file);
  }
  return recording;
}

int Vis2Main::CreatePlaceableMF(const char* file) {
  if (!file) return 0;
  // A draw::Error thrown while recording or saving becomes 0 instead of leaving the call.
  try {
    const draw::Recording recording = CreateMF(nullptr);
    const draw::Size size = Size();
    draw::SaveSvg(recording, file,
                  draw::Size(std::max(1, MulDiv(size.cx, kScreenDpi, 1000)), std::max(1, MulDiv(size.cy, kScreenDpi, 1000))));
  } catch (const draw::Error&) {
    return 0;
  }
  return 1;
}
