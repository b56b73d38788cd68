#pragma once
// The drawing tools of one kind for a tool scope, in registration order;
// elements refer to a tool by its index.  A name registered a second time
// answers with the tool already there and the offered tool is discarded,
// so the first registration of a name decides its look.  The table opens
// all its tools on the device context of a drawing pass (setting their
// printer mode from the context first) and closes them afterwards.

#include <memory>
#include <vector>

#include "platform/draw/DC.h"
#include "platform/serial/Object.h"
#include "plotlib/DrawTool.h"

class DrawToolTable : public serial::Object {
  DECLARE_SERIAL(DrawToolTable)

 public:
  DrawToolTable();
  // An empty table that takes copies of other's tools.
  DrawToolTable(const DrawToolTable& other);
  DrawToolTable& operator=(const DrawToolTable& other);
  ~DrawToolTable() override;

  // Deletes every tool and takes copies (closed) of other's tools in
  // order; nothing happens when other is this table.  The table's context
  // and scale stay.
  virtual void CopyFrom(const DrawToolTable* other);
  virtual int Size() const { return static_cast<int>(m_tools.size()); }
  // The table's editor; 1 when the user changed it.  The base has none.
  virtual int Edit();

  // Adds the tool under its name (exact comparison, letter case counts)
  // and returns its index; a name already there returns that tool's index
  // and the offered tool is deleted.  A tool added while the table is open
  // is opened at once (its printer mode is not set).
  int Register(std::unique_ptr<DrawTool> tool);
  // The index of the first tool of that name; -1 when none.
  int GetIndex(const char* name) const;
  // Null for an index outside the table or an unknown name.
  DrawTool* Get(int i) const;
  DrawTool* Get(const char* name) const { return Get(GetIndex(name)); }
  void OpenOn(draw::DC* dc, int scale);
  void Close();
  draw::DC* GetDC() const { return m_dc; }
  int GetScale() const { return m_scale; }
  bool IsOpen() const { return m_dc != nullptr; }

  // uint32 count, then each tool as an object record.  Reading replaces
  // the tools and registers each one read, so a repeated name keeps the
  // first; a record that is not a tool of the table's kind raises
  // ArchiveException (kBadClass).
  void Serialize(serial::Archive& ar) override;

 protected:
  // The class every tool of the table must be of.
  virtual const serial::RuntimeClass* ToolClass() const;

 private:
  std::vector<std::unique_ptr<DrawTool>> m_tools;
  draw::DC* m_dc = nullptr;
  int m_scale = 1000;
};

// The tool at i of the kind a typed table holds; null for another kind.
template <class Tool>
Tool* ToolAt(const DrawToolTable& table, int i) {
  return dynamic_cast<Tool*>(table.Get(i));
}
