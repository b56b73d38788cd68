#pragma once
// A document that opens its windows through document templates of its own,
// not registered with the application, as the model document does: the
// test owns it (auto-delete off), and closing its windows never deletes it.
// Open makes a frame of a given class with a view of a given class for the
// document in the main frame's MDI area and runs the initial update.
// Going, it closes its windows first.

#include <memory>
#include <vector>

#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"

namespace uitest {

class TestDocument : public ui::Document {
 public:
  TestDocument();
  ~TestDocument() override;

  // A new frame of class F with a view of class V for this document, shown
  // and active (or hidden); null when the frame or the view failed.
  // `resourceId` names the menu shown while the frame is active and the
  // document strings (0: none).
  template <class V, class F = ui::ChildFrame>
  ui::ChildFrame* Open(bool visible = true, unsigned resourceId = 0) {
    return Open([] { return static_cast<ui::View*>(new V); }, [] { return static_cast<ui::ChildFrame*>(new F); },
                visible, resourceId);
  }
  ui::ChildFrame* Open(ui::ViewFactory view, ui::FrameFactory frame, bool visible = true, unsigned resourceId = 0);
  // The view of class V in `frame` (its active view, else the first such view).
  template <class V>
  static V* ViewIn(ui::ChildFrame* frame) {
    if (!frame) return nullptr;
    if (auto* active = dynamic_cast<V*>(frame->GetActiveView())) return active;
    for (ui::View* v : frame->GetViews())
      if (auto* found = dynamic_cast<V*>(v)) return found;
    return nullptr;
  }

  // The templates it made, in order.
  const std::vector<std::unique_ptr<ui::DocTemplate>>& Templates() const { return m_templates; }

 private:
  std::vector<std::unique_ptr<ui::DocTemplate>> m_templates;
};

}  // namespace uitest
