/*
 * Routes every file choice through one replaceable FileChooser; by default this is a non-native Qt
 * dialog built from a FileRequest. FileDialog::DoModal copies the request, fills in a start folder
 * from DefaultFileFolder, calls the chooser, adds the default extension to saved names, and
 * records the chosen folder in g_lastFolder. Later dialogs start from that folder. Helpers convert
 * filters in the system's form into Qt name filters and turn arbitrary text into a usable file
 * name.
 */
#include "platform/ui/FileDialog.h"

#include <string_view>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Document.h"

namespace ui {

namespace {

class QtFileChooser : public FileChooser {
 public:
  bool Choose(const FileRequest& r, std::vector<std::string>& paths) override {
    QFileDialog dialog(r.parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Save dialogs accept any name. Open dialogs use a multi-file mode with OFN_ALLOWMULTISELECT,
    // require an existing file with OFN_FILEMUSTEXIST, and otherwise accept any name.
    dialog.setFileMode(!r.open                              ? QFileDialog::AnyFile
                       : (r.flags & OFN_ALLOWMULTISELECT)    ? QFileDialog::ExistingFiles
                       : (r.flags & OFN_FILEMUSTEXIST)       ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    // Overwrite confirmation appears only when OFN_OVERWRITEPROMPT is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & OFN_OVERWRITEPROMPT));
    dialog.setWindowTitle(QString::fromStdString(r.title.empty() ? (r.open ? "Open" : "Save As") : r.title));
    if (!r.okText.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(r.okText));
    if (!r.typeLabel.empty()) dialog.setLabelText(QFileDialog::FileType, QString::fromStdString(r.typeLabel));
    if (!r.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(r.defaultExt));
    if (!r.initialDir.empty()) dialog.setDirectory(QString::fromStdString(r.initialDir));
    if (!r.fileName.empty()) dialog.selectFile(QString::fromStdString(r.fileName));
    QStringList filters;
    for (const std::string& f : QtNameFilters(r.filter)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (const QString& f : dialog.selectedFiles()) paths.push_back(f.toStdString());
    // Accepting with no selected file counts as a cancel.
    return !paths.empty();
  }
};

QtFileChooser g_qtChooser;
// Null means the Qt chooser is used (see Chooser()).
FileChooser* g_chooser = nullptr;
// The folder of the last file the user chose; empty before the first.
std::string g_lastFolder;

// An empty path is never a folder.
bool IsFolder(const std::string& path) { return !path.empty() && QFileInfo(QString::fromStdString(path)).isDir(); }

FileChooser& Chooser() { return g_chooser ? *g_chooser : g_qtChooser; }

}  // namespace

FileChooser* SetFileChooser(FileChooser* chooser) {
  FileChooser* previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

std::string DefaultFileFolder() {
  // A remembered folder that has since been removed is skipped, as is any open document without a
  // path or whose folder no longer exists.
  if (IsFolder(g_lastFolder)) return g_lastFolder;
  if (const Application* app = Application::Instance())
    for (const Document* doc : app->GetOpenDocuments())
      if (!doc->GetPathName().empty()) {
        const std::string folder = QFileInfo(QString::fromStdString(doc->GetPathName())).absolutePath().toStdString();
        if (IsFolder(folder)) return folder;
      }
  return QDir::homePath().toStdString();
}

void RememberFileFolder(const std::string& path) {
  if (path.empty()) return;
  const QFileInfo info(QString::fromStdString(path));
  // A chosen folder is remembered as it is; for a file, its parent folder is remembered. A folder
  // that does not exist is not remembered.
  const std::string folder = info.isDir() ? info.absoluteFilePath().toStdString() : info.absolutePath().toStdString();
  if (IsFolder(folder)) g_lastFolder = folder;
}

std::string FileNameFrom(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Bytes below 0x20 and the listed separators, wildcards and quotes each become '_'; for
    // example "a/b:c" gives "a_b_c".
    const bool refused = static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    out += refused ? '_' : c;
  }
  // Neither a hidden file nor blanks at the ends.
  const std::size_t first = out.find_first_not_of(" ._");
  const std::size_t last = out.find_last_not_of(" .");
  // " .hidden. " trims to "hidden": leading spaces, dots and underscores go, and trailing spaces
  // and dots go.
  out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
  // When nothing is left, a fixed fallback name is returned.
  return out.empty() ? std::string("TALVO") : out;
}

std::vector<std::string> QtNameFilters(const std::string& filter) {
  std::vector<std::string> out;
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  // Walks name/pattern pairs; an unpaired last part is dropped, and an empty name (the closing
  // "||") ends the walk.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      // Names on this system are case-sensitive; the system's filters are not.
      for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
        if (!patterns.contains(variant)) patterns << variant;
    }
    // "Database files (*.MDB)|*.MDB||" gives "Database files (*.MDB) (*.MDB *.mdb)": the
    // upper-case variant duplicates the original and is dropped.
    out.push_back((parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')).toStdString());
  }
  return out;
}

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
  if (ext.empty() || path.empty()) return path;
  // "/x/a.txt" keeps its name, while "/x/report" with "pdf" gives "/x/report.pdf".
  if (!QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) return path;
  return path + "." + ext;
}

FileDialog::FileDialog(bool open, std::string defaultExt, std::string fileName, unsigned flags, std::string filter,
                       QWidget* parent) {
  m_request.open = open;
  m_request.defaultExt = std::move(defaultExt);
  m_request.fileName = std::move(fileName);
  m_request.flags = flags;
  m_request.filter = std::move(filter);
  m_request.parent = parent;
}

int FileDialog::DoModal() {
  m_paths.clear();
  std::vector<std::string> chosen;
  // Filling in the start folder on a copy keeps it out of m_request, so each call looks up the
  // current default again. An absolute fileName already fixes its own folder.
  FileRequest request = m_request;
  if (request.initialDir.empty() && QFileInfo(QString::fromStdString(request.fileName)).isRelative())
    request.initialDir = DefaultFileFolder();
  if (!Chooser().Choose(request, chosen)) return static_cast<int>(IDCANCEL);
  for (const std::string& p : chosen)
    m_paths.push_back(m_request.open ? p : WithDefaultExtension(p, m_request.defaultExt));
  // The folder of the first chosen path is recorded for later dialogs.
  if (!m_paths.empty()) RememberFileFolder(m_paths.front());
  return static_cast<int>(IDOK);
}

std::string FileDialog::GetFileName() const {
  // Derived from the first path; all three accessors give "" after a cancel.
  return QFileInfo(QString::fromStdString(GetPathName())).fileName().toStdString();
}

std::string FileDialog::GetFileExt() const {
  return QFileInfo(QString::fromStdString(GetPathName())).suffix().toStdString();
}

std::string FileDialog::GetFileTitle() const {
  return QFileInfo(QString::fromStdString(GetPathName())).completeBaseName().toStdString();
}

}  // namespace ui
