/*
 * Does the file work of the database object: making a new database, opening one and reading event
 * codes. A new database is a copy of the mode's template, written to an exclusively created
 * sibling file and renamed over the target. Opening refuses any file without TableComputations
 * before anything is written, adds the Type field when it is missing, and ensures that a model is
 * current. The current model is dropped before the connection closes, and again in the destructor.
 * Failures are turned into a message box and a false or 0 result rather than an exception.
 */
#include "app/shell/TLDataBase.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "common/ExceptionReport.h"
#include "corelib/views/TALVOModel.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/db/Types.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramsTable = "TableComputations";
constexpr const char* kTypeField = "Type";
// The Type text field is created 6 characters wide.
constexpr long kTypeFieldSize = 6;

// The reason a file is not a database of this program.
class NotOurDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new empty file beside `target`, made exclusively; its path.
std::string NewSibling(const fs::path& target) {
  // Tries target.new1, target.new2 and so on. O_EXCL never reuses an existing file: if a.mdb.new1
  // exists, a.mdb.new2 is made. Any error other than EEXIST ends the search with an exception.
  for (int n = 1;; ++n) {
    const fs::path candidate = target.string() + ".new" + std::to_string(n);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      ::close(fd);
      return candidate.string();
    }
    if (errno != EEXIST) throw fs::filesystem_error("Can't make a file beside it", candidate, std::error_code(errno, std::generic_category()));
  }
}

// Copies `source` to `target`: into a new file beside the target first,
// which then replaces the target in one rename.
void CopyReplacing(const std::string& source, const std::string& target) {
  // The sibling is in the same folder as the target, so the rename below swaps the files in one
  // step. Until then the old target stays whole.
  const std::string partial = NewSibling(target);
  std::error_code ec;
  fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, target, ec);
  // On a failed copy or rename, the partial file is removed and the target is left untouched. The
  // error that is thrown carries the target's path.
  if (ec) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw fs::filesystem_error("Can't write the new database", target, ec);
  }
}

}  // namespace

TLDataBase::~TLDataBase() { SetCurrentModel(nullptr); }

// Null both when no model is set and when the model is not a TALVOModel.
TALVOModel* TLDataBase::GetCurrentModel() const { return dynamic_cast<TALVOModel*>(Model()); }

void TLDataBase::Close() {
  // The model goes first, while the database it may refer to is still open.
  SetCurrentModel(nullptr);
  m_daoDB.Close();
}

bool TLDataBase::CreateDatabase(const std::string& path) {
  std::string folder = m_templateFolder;
  // An empty folder means the program's directory. If that cannot be found, the result is false
  // with no message shown.
  if (folder.empty() && !GetProgramDirectory(folder)) return false;
  const std::string templateFile = folder + (m_DecisionMode ? kDecisionTemplate : kModellingTemplate);
  std::error_code ec;
  if (!fs::is_regular_file(templateFile, ec)) {
    sys::MessageBox("Can't create \"" + path + "\".\nThe template database \"" + templateFile + "\" is missing.",
                    sys::MB_OK | sys::MB_ICONERROR);
    return false;
  }
  try {
    // An open database is closed first, so the file at path can be replaced even when it is the
    // one in use.
    if (m_daoDB.IsOpen()) m_daoDB.Close();
    CopyReplacing(templateFile, path);
  } catch (const std::exception& e) {
    sys::MessageBox("Can't create \"" + path + "\".\n" + ErrorText(e, 255), sys::MB_OK | sys::MB_ICONERROR);
    return false;
  }
  // OpenDatabase shows its own message on failure. On success the model it left is replaced by a
  // fresh one tied to this object.
  if (!OpenDatabase(path)) return false;
  auto model = std::make_unique<TALVOModelFromDao>();
  model->SetDBName(path.c_str());
  model->SetTALVODBase(this);
  SetCurrentModel(std::move(model));
  return true;
}

bool TLDataBase::OpenDatabase(const std::string& path) {
  try {
    if (!m_daoDB.IsOpen()) m_daoDB.Open(path, false, false, "");
    m_DBPath = path;
    // A file without the program table is some other database: refused
    // before anything is written to it.
    if (!ExistsTable(kProgramsTable))
      throw NotOurDatabase("It is not a database of this program: it has no table " + std::string(kProgramsTable) + ".");
    // GetFieldInfo throws kErrItemNotFound for a missing field. Only that error adds the field;
    // any other error is passed up to the outer handler.
    dao::TableDef programs(m_daoDB);
    programs.Open(kProgramsTable);
    try {
      programs.GetFieldInfo(kTypeField);
    } catch (const dao::Exception& e) {
      if (e.number() != dao::kErrItemNotFound) throw;
      programs.CreateField(kTypeField, dao::dbText, kTypeFieldSize, 0);
    }
    // Without an application object the recent-file list is skipped.
    if (ui::Application* app = ui::AfxGetApp()) app->AddToRecentFileList(path);
    // The decision mode skips the stored-model lookup. It then gets a new empty model, unless a
    // model is already current.
    if (!m_DecisionMode) GetTALVOModel(nullptr, nullptr, 0);
    if (Model() == nullptr) SetCurrentModel(std::make_unique<TALVOModelFromDao>());
    Model()->SetDBName(path.c_str());
    Model()->SetDataBase(this);
    return true;
  } catch (const std::exception& e) {
    // The model is dropped and the connection closed, so a failed open leaves no half-set state.
    SetCurrentModel(nullptr);
    try {
      m_daoDB.Close();
    } catch (const std::exception&) {
      // The reason shown below is the one that counts.
    }
    sys::MessageBox("Can't open \"" + path + "\".\n" + ErrorText(e, 255), sys::MB_OK | sys::MB_ICONERROR);
    return false;
  }
}

// Reopens from the last opened path if the connection is closed. Null, non-text and empty values
// are skipped; for example "B", "", "A" gives A, B.
int TLDataBase::GetEventCodes(std::vector<std::string>& codes) {
  codes.clear();
  try {
    if (!m_daoDB.IsOpen()) m_daoDB.Open(m_DBPath, false, false, "");
    auto rs = m_daoDB.OpenRecordset("SELECT DISTINCT Event FROM Events ORDER BY Event");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const dao::Variant value = rs->GetFieldValue("Event");
      if (value.GetType() == dao::Variant::vtString && !value.AsString().empty()) codes.push_back(value.AsString());
    }
    rs->Close();
    return 1;
  } catch (const std::exception& e) {
    sys::MessageBox("Can't read event codes.\n" + std::string(ErrorText(e, 255)), sys::MB_OK | sys::MB_ICONERROR);
    // Cleared again, so codes read before the failure are not returned.
    codes.clear();
    return 0;
  }
}
