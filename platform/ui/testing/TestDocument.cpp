#include "platform/ui/testing/TestDocument.h"

namespace uitest {

TestDocument::TestDocument() {
  SetAutoDelete(false);
  SetTitle("Test");
}

TestDocument::~TestDocument() {
  // The frames go while the document still is one; the templates after.
  OnCloseDocument();
  m_templates.clear();
}

ui::ChildFrame* TestDocument::Open(ui::ViewFactory view, ui::FrameFactory frame, bool visible, unsigned resourceId) {
  m_templates.push_back(std::make_unique<ui::DocTemplate>(resourceId, nullptr, std::move(frame), std::move(view)));
  return m_templates.back()->OpenFrame(this, visible);
}

}  // namespace uitest
