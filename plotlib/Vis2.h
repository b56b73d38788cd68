#pragma once
// The base of every element of a drawing.  Elements form a tree: each
// knows its parent (not owned), its origin relative to the parent (drawing
// coordinates: 1/1000 inch, y upwards; the origin is the lower-left
// corner) and a word of status bits.  Whatever an element needs from its
// surroundings (tool tables, the Mapping, the window, the device context,
// the zoom) it asks its parent, and the question climbs until a tool scope
// or drawing root answers; a detached element gets the defaults (null
// tables, no Mapping, zoom 1000, index -1).
//
// Three spaces: drawing coordinates (origins and sizes), logical
// coordinates of the device context (the root's Mapping maps absolute
// drawing coordinates into them, y downwards) and device coordinates
// (logical plus the Mapping's device origin: mouse points, invalidation,
// control-point marks).

#include <cstdint>
#include <string>

#include "platform/draw/DC.h"
#include "platform/draw/Geometry.h"
#include "platform/draw/Region.h"
#include "platform/serial/Object.h"
#include "plotlib/DrawSymbol.h"
#include "plotlib/MouseStatus.h"

class DrawColor;
class DrawColorTable;
class DrawFont;
class DrawFontTable;
class DrawPen;
class DrawPenTable;
class DrawSymbolTable;
class DrawingWindow;
// Elements are drawn into print jobs but know nothing of the window
// framework beyond the job's state, so that the libraries below the windows
// can build drawings.
namespace ui {
struct PrintInfo;
}  // namespace ui
class Mapping;
class Vis2Selection;

class Vis2 : public serial::Object {
  DECLARE_SERIAL(Vis2)

 public:
  // Status bits; the other bits are kept and archived unchanged.
  enum : std::uint32_t { kSelected = 1, kBoxMode = 2, kFocus = 4 };
  // IsClass ids: 1 asks for a container, 4 for a graph.
  enum : int { kClassSet = 1, kClassGraph = 4 };

  // size is kept as the drag offset.
  explicit Vis2(Vis2* parent = nullptr, const draw::Point& origin = {}, std::uint32_t status = 0,
                const draw::Size& size = {});
  // Copy parent, origin, status and drag offset.
  Vis2(const Vis2& other) = default;
  Vis2& operator=(const Vis2& other) = default;
  ~Vis2() override = default;

  // origin.x, origin.y (int32), status (uint32).
  void Serialize(serial::Archive& ar) override;

  Vis2* GetParent() const { return m_parent; }
  void SetParent(Vis2* parent) { m_parent = parent; }
  draw::Point Origin() const { return m_origin; }
  void Origin(const draw::Point& origin) { m_origin = origin; }
  // 1 when any of the bits is set.
  int GetStatus(std::uint32_t bits) const { return (m_status & bits) != 0 ? 1 : 0; }
  std::uint32_t Status() const { return m_status; }
  void ResetStatus(std::uint32_t bits) { SetStatus(bits, 0); }
  int Selected() const { return GetStatus(kSelected); }
  // The origin plus the parent's absolute origin.
  draw::Point AbsOrigin() const;
  // From the absolute origin to the absolute origin plus Size().
  draw::Rect AbsRect();
  // The tool at index i of the nearest scope's table; null without a table
  // or for an index outside it.
  DrawColor* Color(int i) const;
  DrawFont* Font(int i) const;
  DrawPen* Pen(int i, int = 0) const;
  DrawSymbol* Symbol(int i) const;
  // 1 when colours, fonts, pens and a Mapping are all reachable.
  int Ready() const;
  // The nearest ancestor (parent first) whose IsClass(id) is non-zero.
  Vis2* GetParentClass(int id) const;
  // Invalidates the device rectangle enlarged by 3 pixels; 0 without a
  // window, else 1.
  int UpdateWindow();
  void SetClip(draw::Rect&) {}
  void SetClip() {}

  // The element under a device point: this when IsIn, else null.
  virtual Vis2* GetSelectableAt(const draw::Point& point);
  // Prepares the element's resources for a device context; containers
  // pass it on.  Close releases them.
  virtual void OpenOn(draw::DC* dc, int scale);
  virtual void Close();
  virtual void SetStatus(std::uint32_t bits, int on);
  // A point relative to this element's absolute origin in logical
  // coordinates; unchanged without a Mapping.
  virtual draw::Point R2L(const draw::Point& relative);
  // A data value of the enclosing graph as a logical point and as an
  // absolute drawing point; (0, 0) outside any graph.
  virtual draw::Point F2L(double x, double y);
  virtual draw::Point F2R(double x, double y);
  virtual int IsPrinting() const;
  virtual DrawColorTable* Colors() const;
  virtual DrawFontTable* Fonts() const;
  virtual DrawPenTable* Pens() const;
  virtual DrawSymbolTable* Symbols() const;
  virtual Mapping* Map() const;
  virtual DrawingWindow* Window() const;
  // The zoom per mille; 1000 without a root.
  virtual int Scale() const;
  virtual draw::DC* DC() const;
  virtual int GetColorIndex(const char* name) const;
  virtual int GetFontIndex(const char* name) const;
  virtual int GetPenIndex(const char* name) const;
  virtual int GetSymbolIndex(const char* name) const;
  virtual void ResetClip();
  // Pushes a clipping region (device coordinates of the context).
  virtual void SetClipLog(const draw::Region* region);
  // 0 for a plain element; containers answer id & 1, graphs id == 4.
  virtual int IsClass(int id) const;
  // Moves to a rectangle given in logical coordinates (see Vis2.cpp).
  virtual void MoveToAbs(const draw::Rect& rect);
  // Moves to a rectangle relative to the parent, in drawing coordinates:
  // its left and top members give the new origin (with y upwards top holds
  // the lower edge); the size becomes its width and height plus one.
  virtual void MoveTo(const draw::Rect& rect);
  // Moves the origin, keeping the size.
  virtual void MoveTo(const draw::Point& point);
  virtual draw::Size Size();
  virtual draw::Size MinSize();
  virtual void SetSize(const draw::Size& size);
  // Control points (absolute drawing coordinates).
  virtual unsigned nCpt();
  virtual draw::Point Cpt(int i);
  virtual void OnDraw();
  virtual void OnPrint(draw::DC* dc, ui::PrintInfo* info);
  virtual void OnPrintGraph(draw::DC* dc, ui::PrintInfo* info);
  // Marks every control point, or control point i, on the window.
  virtual void DrawCPT();
  virtual void DrawCPT(int i);
  // The control point within 2 pixels of a device point; -1 when none or
  // when the element is not selected.
  virtual int CptAt(const draw::Point& point);
  virtual int EdgeAt(const draw::Point& point);
  // Whether a device point is inside; the base answers only for a selected
  // element.
  virtual int IsIn(const draw::Point& point);
  virtual MouseAction OnMouse(const MouseStatus& status);
  // Changes the selected bit (and repaints) when it differs; returns 1.
  virtual int Select(int on);
  virtual void SelectAt(const draw::Rect& device, Vis2Selection* selection);
  virtual void SelectAt(const draw::Point& logical, Vis2Selection* selection);
  virtual void StartDrag(const draw::Point& device);
  virtual void StartDrag(int cpt);
  virtual void Drag(int cpt, const draw::Point& device);
  virtual void EndDrag();
  virtual void EndDrag(int cpt);
  virtual void DragTo(const draw::Point& device);
  // Passes a notice up (the sender passed on is always this element);
  // code 1: the sender's size changed.  0 without a parent.
  virtual int OnNotify(Vis2* sender, int code);
  // Registrations climb to the nearest tool scope and answer the tool's
  // index there (-1 without one); a name already registered keeps its
  // first tool.
  virtual int RegisterColor(const char* name, draw::COLORREF screen, draw::COLORREF print);
  virtual int RegisterPen(const char* name, int style, int width, draw::COLORREF screen, draw::COLORREF print,
                          const int* pattern);
  virtual int RegisterFont(const char* name, const char* face, int height, int bold, int italic, int underline,
                           int strikeOut, draw::COLORREF screen, draw::COLORREF print);
  virtual int RegisterSymbol(const char* name, const draw::Size& size, DrawSymbol::SYMBOL type, const char* text,
                             int borderWidth, draw::COLORREF borderScreen, draw::COLORREF borderPrint,
                             draw::COLORREF backScreen, draw::COLORREF backPrint, int borderFlag, const char* face,
                             int fontHeight, draw::COLORREF textScreen, draw::COLORREF textPrint, const int* x,
                             const int* y, int n);
  virtual void SaveTools(draw::DC* dc);
  virtual void RestoreTools(draw::DC* dc);

 protected:
  // The device rectangle: the absolute rectangle through the Mapping,
  // put in order.  False without a Mapping.
  bool DeviceRect(draw::Rect& rect);
  // Invalidates the device rectangle enlarged by 3 pixels, when there is a
  // window and a Mapping.
  void InvalidateDeviceRect();
  // Cpt(i) in device coordinates.
  draw::Point CptDevice(int i);
  draw::Size DragOffset() const { return m_dragOffset; }

 private:
  Vis2* m_parent = nullptr;
  draw::Point m_origin;
  std::uint32_t m_status = 0;
  draw::Size m_dragOffset;
};
