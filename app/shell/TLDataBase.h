#pragma once
// The program's database object: the data layer's facade over the one open
// database, as the modelling document embeds it.  It makes a new database
// from the template beside the program, opens a file as the document's
// database with its current model, lists the event codes of Events, and
// owns the current model (a TALVOModelFromDao) from the moment a database
// is open until it closes.
//
// A file that cannot be opened is left as it was: nothing is written to a
// file that is not a database of this program.  Creating a database never
// removes the file at the chosen path before the new one is complete.

#include <string>
#include <vector>

#include <QPointer>

#include "corelib/data/TLDataBase0.h"

class CTLDataDoc;
class CVis2ViewMultiReport;
class TALVOModel;

class TLDataBase : public TLDataBase0 {
 public:
  // The template databases, beside the program.
  static constexpr const char* kModellingTemplate = "TLTemplW.dbq";
  static constexpr const char* kDecisionTemplate = "TLTemplD.dbq";

  TLDataBase() = default;
  ~TLDataBase() override;

  // The document that embeds this object (not owned).
  CTLDataDoc* GetOwnerDocument() const { return m_pOwnerDoc; }
  void SetOwnerDocument(CTLDataDoc* doc) { m_pOwnerDoc = doc; }
  // The folder of the template databases (with a trailing separator);
  // empty, the default, for the program's folder.
  void SetTemplateFolder(std::string folder) { m_templateFolder = std::move(folder); }
  // The current model as the model document (null when none).
  TALVOModel* GetCurrentModel() const;

  // Puts a copy of the mode's template at `path` (a file there is replaced
  // in one rename once the copy is complete) and opens it with a new, empty
  // model.  False after a message: a missing template or a failed copy
  // leaves the file at `path` as it was.
  bool CreateDatabase(const std::string& path);
  // Opens the database at `path` (adding the field Type of
  // TableComputations when an older database lacks it), puts the path on
  // the recent-file list and makes the first stored model current (a new,
  // empty one in the decision mode or when Models has no row).  False
  // after "Can't open \"<path>\".\n<reason>"; the file is then closed and
  // unchanged.
  bool OpenDatabase(const std::string& path);
  // The distinct event codes of Events, in order, without empty ones; 1.
  // 0 (and an empty list) after "Can't read event codes.\n<reason>".
  int GetEventCodes(std::vector<std::string>& codes);
  // The current model goes, then the database closes.
  void Close();

  // The multi-page decision report view that the page commands turn: the
  // one set, else the current model's (MakeReportOnDecisionView); null
  // when none, also once its window has gone.
  CVis2ViewMultiReport* GetDecisionReportView() const;
  void SetDecisionReportView(CVis2ViewMultiReport* view);
  // Show that page of the decision report view; nothing without one.
  void GoToFirstPage();
  void GoToLastPage();
  void GoToNextPage();
  void GoToPrevPage();
  // Its page count (0 without a view) and the page shown (from 0).
  int GetNumberOfPages() const;
  int GetPageNumber() const;

 private:
  CTLDataDoc* m_pOwnerDoc = nullptr;
  std::string m_templateFolder;
  QPointer<CVis2ViewMultiReport> m_decisionReport;
};
