#pragma once
// A document template pairs a document class, a frame class and a view
// class with a resource number: the menu and accelerators shown while one
// of its frames is active, and the document strings (string resource of
// the same number: window title, document name, new-file name, filter
// name, filter extension, "\n"-separated).
//
// Templates registered with the application serve File New and Open.  A
// document or model may own templates of its own, not registered with the
// application, and open its views through them: OpenFrame makes a new
// frame with its views for a document, runs their initial update and shows
// the frame or leaves it hidden, in one call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CmdTarget.h"

namespace ui {

class ChildFrame;
class DocTemplate;
class Document;
class View;

using DocumentFactory = std::function<std::unique_ptr<Document>()>;
using FrameFactory = std::function<ChildFrame*()>;
using ViewFactory = std::function<View*()>;

// What a frame needs to make its views.
struct CreateContext {
  ViewFactory newView;
  Document* currentDoc = nullptr;
  DocTemplate* newDocTemplate = nullptr;
  ChildFrame* currentFrame = nullptr;
};

class DocTemplate : public CmdTarget {
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  DocTemplate(unsigned resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
  ~DocTemplate() override;

  // A template of the classes D (document), F (frame) and V (view).
  template <class D, class F, class V>
  static std::unique_ptr<DocTemplate> Make(unsigned resourceId) {
    return std::make_unique<DocTemplate>(
        resourceId, [] { return std::unique_ptr<Document>(std::make_unique<D>()); },
        [] { return static_cast<ChildFrame*>(new F); }, [] { return static_cast<View*>(new V); });
  }

  unsigned GetResourceId() const { return m_resourceId; }
  // Part `index` of the document strings; false when it is empty or missing.
  bool GetDocString(std::string& out, DocStringIndex index) const;

  // A new document of the template (owned by it); null when it cannot be made.
  Document* CreateNewDocument();
  // Hands over a document of the template (null when it is not one); it no
  // longer names the template.
  std::unique_ptr<Document> RemoveDocument(Document* doc);
  std::vector<Document*> GetDocuments() const;

  // A new hidden frame with its views for `doc`; null when the frame or a
  // view cannot be made.  A frame that fails leaves the document as it was
  // (open, with its other views): views made before the failing one leave
  // it again without closing it.
  ChildFrame* CreateNewFrame(Document* doc, ChildFrame* other = nullptr);
  // Runs the initial update of the frame's views; shows and activates the
  // frame when `makeVisible`.
  void InitialUpdateFrame(ChildFrame* frame, Document* doc, bool makeVisible = true);
  // CreateNewFrame, then InitialUpdateFrame; null when no frame was made.
  ChildFrame* OpenFrame(Document* doc, bool makeVisible = true);

  // Opens the document at `path` (empty: a new document) in a new frame;
  // null when that fails: the frame is destroyed and the document leaves
  // the template and is deleted later, whatever its auto-delete flag.
  virtual Document* OpenDocumentFile(const std::string& path, bool makeVisible = true);
  // "<document name><n>" for a new document.
  void SetDefaultTitle(Document* doc);

 private:
  // The end of a failed new or open: the frame (when one was made) goes
  // without closing the document, which then leaves the template.
  void DiscardDocument(Document* doc, ChildFrame* frame);

  unsigned m_resourceId;
  DocumentFactory m_documentFactory;
  FrameFactory m_frameFactory;
  ViewFactory m_viewFactory;
  std::vector<std::unique_ptr<Document>> m_documents;
  int m_untitledCount = 0;
};

}  // namespace ui
