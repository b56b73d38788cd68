#pragma once
// The editor of one program of the database's program store: its name, an
// Execute and a Save button, and the program text.  The type decides the
// title prefix, whether the name may change and whether Execute shows:
//
//   0 none, 1 SQL statement, 2 command-language program, 3 input-variable
//   extension (InputVarScript), 4 output-variable extension
//   (OutputVarScript), 5 set-up script (SetupScript), 6 model-database
//   attach script (ModelDBAttachScript), 7 a decision model's set-up script.
//
// Execute stores and runs the program as its type says; Save stores it
// (types 3, 4, 6 and 7 run Execute instead) and closes the window unless
// an extended-variable script was refused.  An output-variable script is
// parsed before it is stored: one that does not parse is not stored and
// the caret goes to the error.  A successful action statement leaves the
// document's connection open, so that what other windows hold open on it
// stays valid.
//
// Edit Cut, Copy, Paste and Undo work on the program text.  Print and
// Print Preview print the text (tabs as four spaces): a header on the
// first page (the program's name, the time, the database and the window
// title), the text in 9-point Courier New, "n of m" at the bottom right
// of every page.
//
// A view opened by the decision model tree hands the text of its attach
// script (type 6, after every run) or of a model's set-up script (type 7)
// back to the tree, its owner.  A set-up script window keeps the model it
// was opened for; a save that cannot be made keeps the window open.

#include <cstddef>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/ui/View.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLDataBase0;

// What a program window opened by the decision model tree hands its text
// back to.
class ModelSetupScriptOwner {
 public:
  virtual ~ModelSetupScriptOwner() = default;
  // Stores `text` as the set-up script of decision model `model` (empty
  // for the attach script, which belongs to no model).  False when it
  // could not be stored (said so).
  virtual bool SaveModelSetupScript(const std::string& model, const std::string& text) = 0;
  // Builds the owner's tree again.
  virtual void Rebuild() = 0;
};

class CTableCommandView : public ui::View {
 public:
  static constexpr unsigned kNameId = 1012;
  static constexpr unsigned kExecuteId = 1004;
  static constexpr unsigned kSaveId = 1011;
  static constexpr unsigned kTextId = 1005;
  // The title of a decision model's set-up script.
  static constexpr const char* kModelSetupTitle = "Attach Script for Model Input data";

  CTableCommandView();
  ~CTableCommandView() override;

  // Loads program `name` (a name not stored yet starts empty, with the
  // type of its standard script name), sets the controls and the title.
  void LoadProgram(const std::string& name);
  // The frame title: the type's prefix and the program name.
  void UpdateTitle();
  // Types 3-6 force their standard name; 3-7 lock the name; 3, 4 and 7
  // disable Execute, 6 hides it; 0-2 enable both.  Then the controls and
  // the title follow.
  void SetProgramType(int type);
  // The title prefix of a type ("" for 0, 7 and other values).
  static const char* TitlePrefix(int type);

  // The decision model tree that opened the view (`lifetime` is the tree's
  // window: once it is gone nothing is handed back).
  void SetOwnerTree(ModelSetupScriptOwner* owner, QObject* lifetime);
  // A fresh view on the set-up script of decision model `model`, kept by
  // `owner`: the text of `mirror`, which receives the text at every
  // Execute and Save; type 7, titled kModelSetupTitle.
  void EditModelSetupScript(std::string& mirror, const std::string& model, ModelSetupScriptOwner* owner,
                            QObject* lifetime);

  // Moves the members into the controls (towards == false) or back.
  void UpdateData(bool fromControls);

  void OnExecute();
  void OnSave();

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

  // Printing: the standard print dialog; the pages are cut when printing begins.
  bool OnPreparePrinting(ui::PrintInfo& info) override;
  void OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  void OnPrint(draw::DC* dc, ui::PrintInfo& info) override;
  void OnEndPrinting(draw::DC* dc, ui::PrintInfo& info) override;
  // Where each printed page begins in the printable text, and its length
  // last (empty outside printing).
  const std::vector<std::size_t>& PageStarts() const { return m_pageStarts; }

  std::string m_name = "Untitled";
  std::string m_text;
  int m_type = 0;
  // Set by the openers that take the text back (decision-model set-up).
  std::string* m_mirror = nullptr;

  QLineEdit* NameEdit() const { return m_nameEdit; }
  QPushButton* ExecuteButton() const { return m_execute; }
  QPlainTextEdit* TextEdit() const { return m_edit; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TLDataBase0* DataBase() const;
  void ShowStatus(const std::string& text);
  // Selects [from, to) of the text, scrolls to it and focuses the editor.
  void SelectText(int from, int to);
  // Copies the text into the mirror, while its keeper is there.
  void UpdateMirror();
  // Hands the text to the owner tree, while it is there; false when the
  // owner could not store it.
  bool HandToOwner();
  // Type 7: hands the text to the owner for the model of the window; false
  // (said so) when it could not be stored.
  bool StoreModelSetupScript();
  void MapEditCommands();
  void ExecuteSql();
  void ExecuteProgram();
  void CheckInputVariables();
  void CheckOutputVariables();

  QLineEdit* m_nameEdit = nullptr;
  QPushButton* m_execute = nullptr;
  QPushButton* m_save = nullptr;
  QPlainTextEdit* m_edit = nullptr;
  bool m_closeAfterSave = true;
  ModelSetupScriptOwner* m_ownerTree = nullptr;
  QPointer<QObject> m_ownerLifetime;
  bool m_hasOwner = false;
  // The decision model whose set-up script the window edits (type 7).
  std::string m_setupModel;
  // Printing.
  std::string m_printText;
  std::vector<std::size_t> m_pageStarts;
  int m_lineHeight = 0;
};
