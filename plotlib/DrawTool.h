#pragma once
// The common base of the named drawing tools (colours, fonts, pens,
// symbols).  A tool carries a name, a printer mode (0: it uses its screen
// colours, else its printer colours) and, while it is open for a drawing
// pass, the device context and the zoom per mille.  Tools are created
// closed; their tool table opens them at the start of a pass and closes
// them at its end.

#include <memory>
#include <string>

#include "platform/draw/DC.h"
#include "platform/serial/Object.h"

class DrawTool : public serial::Object {
  DECLARE_SERIAL(DrawTool)

 public:
  explicit DrawTool(const char* name = "<Unknown>");
  // Copying takes name, mode and scale; the copy is closed.
  DrawTool(const DrawTool& other);
  DrawTool& operator=(const DrawTool& other);
  ~DrawTool() override = default;

  // A new copy of the tool, owned by the caller; null for the base.
  virtual std::unique_ptr<DrawTool> ACopy() const;
  virtual void OpenOn(draw::DC* dc, int scale);
  virtual void Close();
  // Stores the printer mode; returns the previous one.
  virtual int SetPrinter(int mode);
  // Runs the tool's editor; the base has none.
  virtual void Edit();
  // Assignment from a tool of any kind: the base part always, the own
  // fields when other is of the same kind.
  virtual void Assign(const DrawTool& other);

  std::string Name() const { return m_name; }
  void Name(const char* name) { m_name = name ? name : ""; }
  int PrinterMode() const { return m_printer; }
  draw::DC* GetDC() const { return m_dc; }
  int GetScale() const { return m_scale; }

  // The name (archive string).
  void Serialize(serial::Archive& ar) override;

 protected:
  std::string m_name;
  int m_printer = 0;
  draw::DC* m_dc = nullptr;
  int m_scale = 1000;
};
