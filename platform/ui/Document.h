#pragma once
// A document: the data that one or more views show.  Its views are
// registered with it (AddView/RemoveView); UpdateAllViews tells every view
// but the sender that the data changed, with an integer hint and an
// optional typed hint object (a class derived from ui::Hint that the views
// recognise with dynamic_cast).
//
// Lifetime.  A document made by a document template belongs to that
// template.  It closes when its last view goes, or by OnCloseDocument
// (File Close), which first closes the tool dialogs registered with it and
// the frames of all its views.  With auto-delete on (the default) a closed
// document leaves its template at once and is deleted later: on a turn of
// the program's main event loop, never inside a modal loop (whose caller
// may still hold it), or by ReleaseClosedDocuments.  So a document outlives
// its windows, and code that holds it while it closes (the code that asked
// for the close, a frame that failed half made) still reads a live object.
// With auto-delete off, closing only closes the dialogs and frames, and
// the document stays, for its owner to delete.  A frame that fails while a
// template makes it never closes its document (DocTemplate::CreateNewFrame).
//
// Tool dialogs.  A modeless dialog created with a parent inside one of the
// document's views registers itself with the document; others are
// registered with AddToolDialog.  Closing the document destroys their
// windows (a dialog must not outlive the data it shows).
//
// Commands reach the document after its active view and before the frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/ui/CmdTarget.h"

namespace ui {

class ChildFrame;
class Dialog;
class DocTemplate;
class View;

// Base of typed update hints.
class Hint {
 public:
  virtual ~Hint() = default;
};

class Document : public CmdTarget {
 public:
  Document();
  ~Document() override;

  const std::string& GetTitle() const { return m_title; }
  // Sets the title and the captions of the frames that show it.
  virtual void SetTitle(const std::string& title);
  const std::string& GetPathName() const { return m_pathName; }
  // Sets the path (absolute), the title to the file name and, with
  // `addToMRU`, puts the path on the application's recent-file list.
  virtual void SetPathName(const std::string& path, bool addToMRU = true);
  DocTemplate* GetDocTemplate() const { return m_template; }

  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }
  bool GetAutoDelete() const { return m_autoDelete; }
  void SetAutoDelete(bool on) { m_autoDelete = on; }

  void AddView(View* view);
  void RemoveView(View* view);
  // Registers a modeless tool dialog whose window closes with the document
  // (not owned; a dialog that goes first simply drops out).
  void AddToolDialog(Dialog* dialog);
  void RemoveToolDialog(Dialog* dialog);
  // The registered dialogs that still exist.
  std::vector<Dialog*> GetToolDialogs() const;
  const std::vector<View*>& GetViews() const { return m_views; }
  // Calls OnUpdate of every view except `sender`.
  void UpdateAllViews(View* sender, std::intptr_t hint = 0, Hint* hintObject = nullptr);
  // Numbers the frames of the document (":1", ":2" in captions when several).
  void UpdateFrameCounts();

  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Closes the tool dialogs and the frames of every view; with auto-delete
  // on, the document then leaves its template and is deleted later (see
  // Lifetime above).
  virtual void OnCloseDocument();
  // Asks "Save changes to %s?" when modified; false when the user cancelled
  // or the save failed.
  virtual bool SaveModified();
  // Whether `frame` may close: asks SaveModified when it is the document's last frame.
  virtual bool CanCloseFrame(ChildFrame* frame);
  virtual void PreCloseFrame(ChildFrame*) {}
  virtual void DeleteContents() {}
  bool OnCmdMsg(unsigned id, CmdUI* cmdUI) override;

  // Keeps the document open while it exists, even when its last view goes
  // meanwhile (a frame that is being made, or destroyed after it failed).
  class KeepOpen {
   public:
    explicit KeepOpen(Document* doc);
    ~KeepOpen();
    KeepOpen(const KeepOpen&) = delete;
    KeepOpen& operator=(const KeepOpen&) = delete;

   private:
    Document* m_doc;
  };

 protected:
  // Called when the view list changed; with no view left and auto-delete
  // on, closes the document.
  virtual void OnChangedViewList();
  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();
  // Saves to `path`, asking for a name when it is empty; false on failure or cancel.
  bool DoSave(std::string path, bool replace = true);

 private:
  friend class DocTemplate;
  std::string m_title;
  std::string m_pathName;
  DocTemplate* m_template = nullptr;
  bool m_modified = false;
  bool m_autoDelete = true;
  bool m_closing = false;
  int m_keptOpen = 0;
  std::vector<View*> m_views;
  std::vector<QPointer<Dialog>> m_toolDialogs;
};

// Deletes `doc` later, as a closed auto-delete document is (see Lifetime).
void DeleteClosedDocument(std::unique_ptr<Document> doc);
// Deletes the closed documents that wait for their deletion now; the end
// of the program and tests call it.
void ReleaseClosedDocuments();

}  // namespace ui
