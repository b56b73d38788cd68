/*
 * Ties the document's lifetime to g_pCurrentDoc: the constructor claims the pointer, and failure,
 * closing and destruction release it only while it still points here, so a newer document's claim
 * is never cleared. Creating asks for a file and builds the database; in the modelling mode,
 * creating and opening both show the current model's general scheme.
 */
#include "app/shell/CTLDataDoc.h"

#include "app/shell/CCreateDBDlg.h"
#include "app/shell/DecisionMode.h"
#include "platform/ui/DocTemplate.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"

CTLDataDoc* g_pCurrentDoc = nullptr;

CTLDataDoc::CTLDataDoc() {
  m_database.SetOwnerDocument(this);
  // The decision mode is set on the database before the command maps are built.
  m_database.SetDecisionMode(DECISION_MODE);
  g_pCurrentDoc = this;
  MakeWindowTemplates();
  MapCommands();
  MapDataViewCommands();
  MapStatisticsCommands();
  MapCreatedDataCommands();
  MapCheckCommands();
}

CTLDataDoc::~CTLDataDoc() {
  if (g_pCurrentDoc == this) g_pCurrentDoc = nullptr;
}

bool CTLDataDoc::HasModelessDialog() const {
  const TALVOModel* model = GetCurrentModel();
  return model != nullptr && model->GetModelessDialog() != nullptr;
}

bool CTLDataDoc::Failed() {
  // The framework discards a document that failed without closing it.
  if (g_pCurrentDoc == this) g_pCurrentDoc = nullptr;
  // Returning false makes the framework discard this document, which by then is already unlinked
  // from g_pCurrentDoc.
  return false;
}

bool CTLDataDoc::OnNewDocument() {
  if (!ui::Document::OnNewDocument()) return Failed();
  CCreateDBDlg dialog(kCreateExtension, ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT, kCreateFilter,
                      ui::AfxGetMainWnd());
  dialog.SetTitle(kCreateTitle);
  // Cancelling the file dialog counts as a failure and releases g_pCurrentDoc.
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return Failed();
  const std::string path = ui::WithDefaultExtension(dialog.GetPathName(), kCreateExtension);
  if (!m_database.CreateDatabase(path)) return Failed();
  SetPathName(path, false);
  if (!DECISION_MODE)
    if (TALVOModel* model = GetCurrentModel()) model->OnGetGeneralScheme();
  return true;
}

bool CTLDataDoc::OnOpenDocument(const std::string& path) {
  if (!ui::Document::OnOpenDocument(path)) return Failed();
  if (!m_database.OpenDatabase(path)) return Failed();
  if (!DECISION_MODE)
    if (TALVOModel* model = GetCurrentModel()) model->OnGetGeneralScheme();
  return true;
}

void CTLDataDoc::OnCloseDocument() {
  // The pointer is cleared before the base class closes the windows, and the database is closed
  // only after them.
  if (g_pCurrentDoc == this) g_pCurrentDoc = nullptr;
  ui::Document::OnCloseDocument();
  m_database.Close();
}
