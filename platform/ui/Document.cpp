/*
 * Implements the document's life: registering views and tool dialogs, passing updates to views,
 * numbering frames, saving, and closing. Adding or removing a view goes through OnChangedViewList,
 * which closes an auto-delete document once its last view is gone, unless it is already closing
 * (m_closing) or held by KeepOpen (m_keptOpen). OnCloseDocument destroys dialogs and frames, then
 * has the template give up the document and queues it in ClosedDocuments. The queue deletes it on
 * a later turn of the event loop, and waits whenever a modal loop is running.
 */
#include "platform/ui/Document.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// Delay before checking again whether the modal loop has ended.
constexpr int kRetryInModalLoopMs = 50;

// Closed auto-delete documents until the main loop's next turn.
class ClosedDocuments {
 public:
  static ClosedDocuments& Instance() {
    // Built once and never freed, so calls made late in shutdown still reach a live object.
    static auto* closed = new ClosedDocuments;  // used until the very end
    return *closed;
  }

  // Takes ownership and asks for a release on the event loop's next turn (a 0 ms timer).
  void Add(std::unique_ptr<Document> doc) {
    m_docs.push_back(std::move(doc));
    Schedule(0);
  }

  void Release() {
    // Deleting a document may close others: repeat until none waits.
    while (!m_docs.empty()) {
      // Moving the list out first means documents queued by a destructor go into a fresh m_docs,
      // not into the vector being cleared; the outer loop then picks them up.
      std::vector<std::unique_ptr<Document>> docs = std::move(m_docs);
      // A moved-from vector is only valid-but-unspecified; clear() makes it surely empty.
      m_docs.clear();
      docs.clear();
    }
  }

 private:
  // At most one timer is pending at a time (m_scheduled). Without an application no timer starts,
  // and documents wait for ReleaseClosedDocuments. The timer is bound to the application object,
  // so it cannot fire after the application is gone.
  void Schedule(int ms) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || m_scheduled) return;
    m_scheduled = true;
    QTimer::singleShot(ms, app, [this] {
      m_scheduled = false;
      if (Application::InModalLoop()) Schedule(kRetryInModalLoopMs);
      else Release();
    });
  }

  std::vector<std::unique_ptr<Document>> m_docs;
  bool m_scheduled = false;
};

}  // namespace

// A null document is ignored.
void DeleteClosedDocument(std::unique_ptr<Document> doc) {
  if (doc) ClosedDocuments::Instance().Add(std::move(doc));
}

void ReleaseClosedDocuments() { ClosedDocuments::Instance().Release(); }

// A counter, not a flag, so guards can nest and the document stays open until the last one ends.
Document::KeepOpen::KeepOpen(Document* doc) : m_doc(doc) {
  if (m_doc) ++m_doc->m_keptOpen;
}

Document::KeepOpen::~KeepOpen() {
  if (m_doc) --m_doc->m_keptOpen;
}

Document::Document() {
  OnCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
  OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

Document::~Document() {
  // Views that outlive the document must not reach it.
  for (View* v : m_views) v->m_document = nullptr;
  // Lets the application drop any record of this document.
  if (Application* app = Application::Instance()) app->DocumentGone(this);
}

// A frame holding several of this document's views has its caption refreshed once per view.
void Document::SetTitle(const std::string& title) {
  m_title = title;
  for (View* v : m_views)
    if (ChildFrame* f = v->GetParentFrame()) f->OnUpdateFrameTitle();
}

void Document::SetPathName(const std::string& path, bool addToMRU) {
  const QFileInfo info(QString::fromStdString(path));
  // A relative path is resolved against the working folder; for example "data/a.mdb" gives an
  // absolute path and the title "a.mdb".
  m_pathName = info.absoluteFilePath().toStdString();
  SetTitle(info.fileName().toStdString());
  if (addToMRU)
    if (Application* app = Application::Instance()) app->AddToRecentFileList(m_pathName);
}

// A null or already-registered view is ignored. A view is taken from its previous document first,
// which may close that document if this was its last view.
void Document::AddView(View* view) {
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  if (view->m_document) view->m_document->RemoveView(view);
  m_views.push_back(view);
  view->m_document = this;
  OnChangedViewList();
}

void Document::RemoveView(View* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->m_document = nullptr;
  OnChangedViewList();
}

void Document::AddToolDialog(Dialog* dialog) {
  if (!dialog || std::find(m_toolDialogs.begin(), m_toolDialogs.end(), dialog) != m_toolDialogs.end()) return;
  // Dialogs destroyed since they registered leave null QPointers; they are pruned here so the list
  // does not grow.
  std::erase_if(m_toolDialogs, [](const QPointer<Dialog>& d) { return d.isNull(); });
  m_toolDialogs.emplace_back(dialog);
}

void Document::RemoveToolDialog(Dialog* dialog) {
  std::erase_if(m_toolDialogs, [dialog](const QPointer<Dialog>& d) { return d.isNull() || d == dialog; });
}

std::vector<Dialog*> Document::GetToolDialogs() const {
  std::vector<Dialog*> out;
  for (const QPointer<Dialog>& d : m_toolDialogs)
    if (d) out.push_back(d);
  return out;
}

// m_closing keeps OnCloseDocument's own view removals from starting a second close, and m_keptOpen
// keeps a frame still being built from closing the document. After a close there are no frames
// left to number.
void Document::OnChangedViewList() {
  if (m_views.empty() && m_autoDelete && !m_closing && m_keptOpen == 0) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void Document::UpdateAllViews(View* sender, std::intptr_t hint, Hint* hintObject) {
  // A view may close others while it updates: work on a copy and skip the gone.
  const std::vector<View*> views = m_views;
  for (View* v : views)
    if (v != sender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
      v->OnUpdate(sender, hint, hintObject);
}

void Document::UpdateFrameCounts() {
  // Only the frames captioned with the document's title are numbered.
  std::vector<ChildFrame*> frames;
  for (View* v : m_views)
    if (ChildFrame* f = v->GetParentFrame(); f && !f->IsDestroyed() && f->GetAddToTitle() &&
                                             std::find(frames.begin(), frames.end(), f) == frames.end())
      frames.push_back(f);
  // With one frame n stays 0 and the caption has no number; with three frames they get 1, 2, 3.
  int n = frames.size() > 1 ? 1 : 0;
  for (ChildFrame* f : frames) {
    f->SetWindowNumber(n ? n++ : 0);
    f->OnUpdateFrameTitle();
  }
}

bool Document::OnNewDocument() {
  // A new document has no file: clearing the path makes the next File Save ask for a name.
  DeleteContents();
  m_pathName.clear();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnOpenDocument(const std::string&) {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnSaveDocument(const std::string&) {
  SetModifiedFlag(false);
  return true;
}

void Document::OnCloseDocument() {
  // The dialogs and frames go first; the document must not close itself
  // again while its views leave.
  const bool autoDelete = m_autoDelete;
  m_closing = true;
  // Moved out so a dialog that unregisters itself while its window is destroyed does not change
  // the list being walked.
  const std::vector<QPointer<Dialog>> dialogs = std::move(m_toolDialogs);
  m_toolDialogs.clear();
  for (const QPointer<Dialog>& d : dialogs)
    if (d) d->DestroyWindow();
  // Each pass destroys the first view's live frame, or removes the view directly when it has no
  // live frame, so the list shrinks until empty.
  while (!m_views.empty()) {
    View* v = m_views.front();
    if (ChildFrame* f = v->GetParentFrame(); f && !f->IsDestroyed()) f->DestroyWindow();
    else RemoveView(v);
  }
  m_closing = false;
  DeleteContents();
  // The template hands back ownership, and the object is deleted later, not here.
  if (autoDelete && m_template) DeleteClosedDocument(m_template->RemoveDocument(this));
}

bool Document::SaveModified() {
  if (!IsModified()) return true;
  // An untitled document is named by its path in the question.
  const std::string name = m_title.empty() ? m_pathName : m_title;
  switch (sys::MessageBox(sys::strprintf(kAskToSave, name.c_str()), sys::MB_YESNOCANCEL | sys::MB_ICONQUESTION)) {
    case sys::IDCANCEL: return false;
    // An empty path makes DoSave ask for a file name. Choosing No returns true without saving.
    case sys::IDYES: return DoSave(m_pathName);
    default: return true;
  }
}

bool Document::CanCloseFrame(ChildFrame* frame) {
  for (View* v : m_views)
    if (ChildFrame* f = v->GetParentFrame(); f && f != frame && !f->IsDestroyed()) return true;
  return SaveModified();
}

bool Document::OnCmdMsg(unsigned id, CmdUI* cmdUI) {
  if (DispatchOwnCommand(id, cmdUI)) return true;
  // Commands this document does not handle go to its template.
  return m_template && m_template->OnCmdMsg(id, cmdUI);
}

void Document::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void Document::OnFileSave() { DoSave(m_pathName); }
void Document::OnFileSaveAs() { DoSave({}); }

bool Document::DoSave(std::string path, bool replace) {
  if (path.empty()) {
    std::string ext, filter;
    if (m_template) {
      m_template->GetDocString(ext, DocTemplate::filterExt);
      std::string name;
      // For example, extension ".mdb" and name "Database" give the filter "Database|*.mdb||".
      if (m_template->GetDocString(name, DocTemplate::filterName) && !ext.empty())
        filter = name + "|*" + ext + "||";
    }
    // FileRequest takes the default extension without its dot.
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    FileDialog dialog(false, ext, m_title, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dialog.DoModal() != static_cast<int>(IDOK)) return false;
    path = dialog.GetPathName();
  }
  if (!OnSaveDocument(path)) return false;
  // With `replace` false the save goes to `path` but the document keeps its own path and title.
  if (replace) SetPathName(path);
  return true;
}

}  // namespace ui
