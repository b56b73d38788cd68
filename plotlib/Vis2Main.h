#pragma once
// The root of a drawing being shown or printed: it owns the Mapping, knows
// the window and, while it draws or prints, the device context, keeps the
// clipping stack, and can record the drawing (a recording stands for a
// metafile) or write it to an SVG file for other programs.  A view wraps
// the page it shows as the root's only child, so tool questions are
// answered by the page and Mapping, window and context questions here.

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Recording.h"
#include "platform/draw/Region.h"
#include "plotlib/Mapping.h"
#include "plotlib/Vis2Tools.h"

class Vis2Main : public Vis2Tools {
  DECLARE_SERIAL(Vis2Main)

 public:
  explicit Vis2Main(Vis2* parent = nullptr, const draw::Point& origin = {}, std::uint32_t status = 0,
                    const draw::Size& size = {}, const std::vector<Vis2*>* children = nullptr);
  ~Vis2Main() override;

  // The Vis2Tools part, a byte (1 when there is a Mapping) and the
  // Mapping's sixteen values.
  void Serialize(serial::Archive& ar) override;

  Mapping* Map() const override { return m_mapping.get(); }
  DrawingWindow* Window() const override { return m_window; }
  draw::DC* DC() const override { return m_dc; }
  // The Mapping's zoom per mille.
  int Scale() const override;
  void SetWindow(DrawingWindow* window) { m_window = window; }
  // Takes the new Mapping and hands the one held before to the caller.
  std::unique_ptr<Mapping> SetMapping(std::unique_ptr<Mapping> mapping);

  // Maps the drawing's extent onto dc: world (0, 0)-(cx, height) onto
  // logical (0, height at dc's resolution)-(width at it, 0), y flipped.
  // When printing (info given) the drawing stands in the printed area (the
  // printable area less the margin of every printed page, ui::PrintedArea):
  // at its top, centred across it or, when wider, at its left.  When
  // printing a band of items (itemHeight and itemsPerPage given too), page
  // p shows the items from (p - 1) * itemsPerPage on, with 0.8 inch of
  // room above them.  The device origin and the zoom are left as they are.
  void PrepareMappingFor(draw::DC* dc, const ui::PrintInfo* info, int itemHeight, int itemsPerPage);
  // One drawing pass on dc: default font, white brush and black pen
  // selected, the tree opened at the Mapping's zoom, drawn (or printed),
  // the previous objects selected back and the tree closed.
  void Draw(draw::DC* dc);
  void OnPrint(draw::DC* dc, ui::PrintInfo* info) override;
  // The clipping stack: each region pushed is the intersection with the
  // one below and becomes the context's clipping region; ResetClip pops.
  // Both do nothing outside a drawing pass.
  void SetClipLog(const draw::Region* region) override;
  void ResetClip() override;

  // Records the drawing at the screen's resolution (96 pixels per inch, one
  // logical unit per pixel); the recording is also saved to file when a
  // name is given.  Throws draw::Error when the file cannot be written.
  draw::Recording CreateMF(const char* file);
  // Writes the drawing to an SVG file at the screen's resolution; 1 when
  // the file was written, else 0.
  int CreatePlaceableMF(const char* file);

 private:
  // Draws with the pass's default objects selected.
  template <class Pass>
  void RunPass(draw::DC* dc, Pass pass);

  std::unique_ptr<Mapping> m_mapping;
  DrawingWindow* m_window = nullptr;
  draw::DC* m_dc = nullptr;
  std::vector<draw::Region> m_clip;
};
