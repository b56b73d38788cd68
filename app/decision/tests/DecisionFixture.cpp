/*
 * Builds decision databases by copying the decision template from the program directory and
 * running extra SQL on the copy, then opens the program on one with a decision frame over its
 * document. FrameApp creates the shell application first and the template and frame after it; its
 * destructor takes them down in reverse. Rows and Doc read the program's current document, so they
 * need a FrameApp with a database open.
 */
#include "app/decision/tests/DecisionFixture.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/decision/CDecisionListView.h"
#include "app/decision/CDecisionView.h"
#include "app/decision/DecisionDialogs.h"
#include "app/resources/ProgramImages.h"
#include "app/shell/CTLDataDoc.h"
#include "common/DBField.h"
#include "platform/db/Dao.h"
#include "platform/sys/ProgramDir.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notify.h"
#include "platform/ui/testing/WindowTesting.h"

namespace dectest {

std::string DecisionDatabase(const std::string& sql) {
  const std::string path = shelltest::NewPath();
  // copy_file without options throws if a file already exists at the path.
  std::filesystem::copy_file(sys::ProgramDirectory() + "/TLTemplD.dbq", path);
  if (!sql.empty()) shelltest::ExecSqlite(path, sql);
  return path;
}

std::string StandardDatabase() {
  return DecisionDatabase(
      "INSERT INTO DecModels (Model, \"Default\", TimeUnit) VALUES ('Pumps', -1, 'Days'), ('Fans', -1, 'Days');"
      "INSERT INTO UnitToModel (UnitName, ModelName) VALUES ('P1', 'Pumps'), ('P2', 'Pumps'), ('P10', 'Pumps'),"
      "  ('F1', 'Fans');"
      "INSERT INTO DecIntegratedModels (IntegratedModelName, ModelName) VALUES ('Plant', 'Fans'), ('PLANT', 'Pumps');"
      "INSERT INTO Decisions (UnitName, ModelName, IntegratedModelName, Decision, TimeToReplace, UnitWorkingAge)"
      "  VALUES ('P1', 'Pumps', NULL, 'Replace', 3, 100), ('P2', 'Pumps', NULL, 'Continue', NULL, 50),"
      "  ('P1', 'Pumps', 'Plant', 'Replace soon', 5, 100), ('F1', 'Fans', 'Plant', 'Continue', 20, 10);");
}

FrameApp::FrameApp(const std::string& path) : m_app(std::make_unique<shelltest::ShellApp>(std::vector<std::string>{path})) {
  CTLDataDoc* doc = Doc();
  // If the database did not open, the test is marked failed and the frame stays null.
  if (doc == nullptr) {
    ADD_FAILURE() << "the database did not open: " << m_app->prompter.last();
    return;
  }
  m_template = ui::DocTemplate::Make<CTLDataDoc, CDecisionView, CDecisionListView>(talvo::IDR_DECISIONTYPE);
  ui::ChildFrame* frame = m_template->CreateNewFrame(doc);
  m_frame = dynamic_cast<CDecisionView*>(frame);
  if (m_frame == nullptr) {
    ADD_FAILURE() << "no decision frame";
    return;
  }
  m_template->InitialUpdateFrame(frame, doc, true);
  m_frame->ActivateFrame();
}

FrameApp::~FrameApp() {
  // The frame window goes first and pending deletions are flushed while the template and
  // application still exist.
  if (m_frame != nullptr) m_frame->DestroyWindow();
  uitest::FlushDeletes();
  m_template.reset();
  m_app.reset();
}

// Reads the global current document, not m_app, so it returns whatever document the program holds
// open.
CTLDataDoc* FrameApp::Doc() const { return g_pCurrentDoc; }

void FrameApp::Command(unsigned id) {
  // A disabled command is dropped silently; callers check Enabled when that matters.
  if (Enabled(id)) m_app->Command(id);
}

bool FrameApp::Enabled(unsigned id) {
  // The frame is the active window (a report window may have come up).
  m_frame->ActivateFrame();
  return m_app->Enabled(id);
}

std::vector<std::string> Rows(const std::string& sql) {
  std::vector<std::string> rows;
  std::unique_ptr<dao::Recordset> rs = g_pCurrentDoc->GetDataBase().GetDaoDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->GetFieldCount(); ++i)
      row += (i ? "|" : "") + static_cast<std::string>(DBField(rs.get(), i));
    rows.push_back(row);
  }
  return rows;
}

// An empty path returns the root; each step looks only at the current item's direct children and
// takes the first exact match, e.g. {"Plant", "Pumps"} reaches the Pumps under Plant.
ui::HTREEITEM Find(const ui::TreeCtrl& tree, const std::vector<std::string>& path) {
  ui::HTREEITEM item = tree.GetRootItem();
  for (const std::string& text : path) {
    ui::HTREEITEM child = tree.GetChildItem(item);
    while (child != nullptr && tree.GetItemText(child) != text) child = tree.GetNextSiblingItem(child);
    if (child == nullptr) return nullptr;
    item = child;
  }
  return item;
}

void AllocateEveryUnit(QDialog& dialog) {
  ui::ListBox box;
  ASSERT_TRUE(box.SubclassDlgItem(CDecisionDlgModelUnits::IDC_UNALLOCATED, &dialog));
  // Index -1 with true selects every item before the selection-change notice is sent.
  box.SetSel(-1, true);
  ui::NotifyOwner(box.GetSafeHwnd(), ui::LBN_SELCHANGE);
  uitest::ClickButton(&dialog, CDecisionDlgModelUnits::IDC_ALLOCATE);
  uitest::ClickButton(&dialog, ui::IDOK);
}

}  // namespace dectest
