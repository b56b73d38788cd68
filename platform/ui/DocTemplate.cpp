/*
 * Holds the document, frame and view factories of one resource number, owns every document it
 * creates, and runs File New and Open: make a document, make a hidden frame with its views, then
 * open or initialise the document, and only then run the frame's initial update. A failure at any
 * step goes through DiscardDocument, which destroys the frame while the document is kept open,
 * then removes the document and hands it to DeleteClosedDocument.
 */
#include "platform/ui/DocTemplate.h"

#include <algorithm>

#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WaitCursor.h"

namespace ui {

DocTemplate::DocTemplate(unsigned resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId), m_documentFactory(std::move(document)), m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

DocTemplate::~DocTemplate() {
  // The documents go with their template; their frames first.
  while (!m_documents.empty()) {
    Document* doc = m_documents.back().get();
    // Auto-delete is turned off so that closing leaves deletion to the pop_back below, which owns
    // the document.
    doc->SetAutoDelete(false);
    doc->OnCloseDocument();
    m_documents.pop_back();
  }
}

bool DocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  // The string resource of the template's number is split and part `index` is taken, so a missing
  // part yields false.
  out = StringPart(loadString(m_resourceId), static_cast<int>(index));
  return !out.empty();
}

Document* DocTemplate::CreateNewDocument() {
  std::unique_ptr<Document> doc = m_documentFactory ? m_documentFactory() : nullptr;
  if (!doc) return nullptr;
  // The back-pointer is set before the document is returned to any caller; RemoveDocument clears
  // it again.
  doc->m_template = this;
  m_documents.push_back(std::move(doc));
  return m_documents.back().get();
}

std::unique_ptr<Document> DocTemplate::RemoveDocument(Document* doc) {
  auto it = std::find_if(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
  if (it == m_documents.end()) return nullptr;
  std::unique_ptr<Document> out = std::move(*it);
  m_documents.erase(it);
  out->m_template = nullptr;
  return out;
}

std::vector<Document*> DocTemplate::GetDocuments() const {
  std::vector<Document*> out;
  for (const auto& d : m_documents) out.push_back(d.get());
  return out;
}

ChildFrame* DocTemplate::CreateNewFrame(Document* doc, ChildFrame* other) {
  ChildFrame* frame = m_frameFactory ? m_frameFactory() : nullptr;
  if (!frame) return nullptr;
  // Views made before the failing one leave the document again: that must
  // not close it.
  const Document::KeepOpen keep(doc);
  CreateContext context{m_viewFactory, doc, this, other};
  if (!frame->LoadFrame(m_resourceId, context)) {
    // The frame is destroyed inside the KeepOpen scope, so views leaving the document do not close
    // it.
    frame->DestroyWindow();
    return nullptr;
  }
  return frame;
}

void DocTemplate::InitialUpdateFrame(ChildFrame* frame, Document* doc, bool makeVisible) {
  if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

ChildFrame* DocTemplate::OpenFrame(Document* doc, bool makeVisible) {
  ChildFrame* frame = CreateNewFrame(doc);
  if (frame) InitialUpdateFrame(frame, doc, makeVisible);
  return frame;
}

void DocTemplate::SetDefaultTitle(Document* doc) {
  std::string name;
  if (!GetDocString(name, docName)) name = "Untitled";
  // The counter grows on every call and is never reused: with no document name, titles run
  // "Untitled1", "Untitled2" and so on.
  doc->SetTitle(name + std::to_string(++m_untitledCount));
}

Document* DocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  Document* doc = CreateNewDocument();
  if (!doc) {
    sys::MessageBox(kFailedToCreateDoc, sys::MB_OK | sys::MB_ICONEXCLAMATION);
    return nullptr;
  }
  ChildFrame* frame = CreateNewFrame(doc);
  if (!frame) {
    sys::MessageBox(kFailedToCreateDoc, sys::MB_OK | sys::MB_ICONEXCLAMATION);
    DiscardDocument(doc, nullptr);
    return nullptr;
  }
  bool ready;
  if (path.empty()) {
    SetDefaultTitle(doc);
    ready = doc->OnNewDocument();
  } else {
    const WaitCursor wait;
    ready = doc->OnOpenDocument(path);
    // The path is recorded only after a successful open, so a failed open leaves no path on a
    // document about to be discarded.
    if (ready) doc->SetPathName(path);
  }
  if (!ready) {
    DiscardDocument(doc, frame);
    return nullptr;
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

void DocTemplate::DiscardDocument(Document* doc, ChildFrame* frame) {
  {
    const Document::KeepOpen keep(doc);
    // The closing brace ends KeepOpen only after the frame is gone, and before the document is
    // removed.
    if (frame) frame->DestroyWindow();
  }
  DeleteClosedDocument(RemoveDocument(doc));
}

}  // namespace ui
