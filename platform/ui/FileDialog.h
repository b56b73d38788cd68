#pragma once
// The file dialogs: open or save, with a filter in the system's form
// ("Database files (*.MDB)|*.MDB||": pairs of a name and ';'-separated
// patterns; patterns match without regard to case), a default extension
// that a typed name without one gets, a title, a text for the OK button
// and one for the label of the file-type box.  The choice itself comes from the installed FileChooser: a Qt
// file dialog in the program; tests install one that answers from a script.

#include <string>
#include <vector>

class QWidget;

namespace ui {

// Options.
inline constexpr unsigned OFN_READONLY = 0x1;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_ALLOWMULTISELECT = 0x200;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

struct FileRequest {
  bool open = true;          // open (true) or save (false)
  std::string title;         // empty: "Open" or "Save As"
  std::string okText;        // empty: the dialog's own
  std::string typeLabel;     // the label of the file-type box; empty: the dialog's own
  std::string defaultExt;    // without the dot
  std::string fileName;      // proposed name or path
  std::string initialDir;
  std::string filter;        // the system's form
  unsigned flags = 0;
  QWidget* parent = nullptr;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Fills `paths` (one, or several with OFN_ALLOWMULTISELECT); false when cancelled.
  virtual bool Choose(const FileRequest& request, std::vector<std::string>& paths) = 0;
};

// Installs `chooser` (not owned; null restores the Qt one); returns the previous one.
FileChooser* SetFileChooser(FileChooser* chooser);

class FileDialog {
 public:
  FileDialog(bool open, std::string defaultExt = {}, std::string fileName = {},
             unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::string filter = {},
             QWidget* parent = nullptr);

  void SetTitle(const std::string& title) { m_request.title = title; }
  void SetOkText(const std::string& text) { m_request.okText = text; }
  void SetTypeLabel(const std::string& text) { m_request.typeLabel = text; }
  void SetInitialDir(const std::string& dir) { m_request.initialDir = dir; }
  // IDOK or IDCANCEL.
  int DoModal();
  std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }
  const std::vector<std::string>& GetPathNames() const { return m_paths; }
  std::string GetFileName() const;   // name with extension
  std::string GetFileExt() const;    // extension without the dot
  std::string GetFileTitle() const;  // name without extension

 private:
  FileRequest m_request;
  std::vector<std::string> m_paths;
};

// The folder a file dialog starts in when its opener names none, and the
// folder of the PDF file a print proposes: the last folder the user chose a
// file in (a file dialog, a print into a file), else the folder of an open
// document's file (the database), else the home folder; never the
// process's working folder.
std::string DefaultFileFolder();
// Keeps the folder of `path`, a file the user chose, for the next dialogs.
void RememberFileFolder(const std::string& path);
// `name` with the characters a file name should not hold (path separators,
// wildcards, quotes, control characters) replaced by '_'; "TALVO" for an
// empty name.
std::string FileNameFrom(const std::string& name);

// The Qt name filters of a filter in the system's form.
std::vector<std::string> QtNameFilters(const std::string& filter);
// `path` with ".ext" appended when its name has no extension and `ext` is not empty.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

}  // namespace ui
