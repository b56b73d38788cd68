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
// an input-variable check failed.

#include <string>

#include "platform/ui/View.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TLDataBase0;

class CTableCommandView : public ui::View {
 public:
  static constexpr unsigned kNameId = 1012;
  static constexpr unsigned kExecuteId = 1004;
  static constexpr unsigned kSaveId = 1011;
  static constexpr unsigned kTextId = 1005;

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

  // Moves the members into the controls (towards == false) or back.
  void UpdateData(bool fromControls);

  void OnExecute();
  void OnSave();

  bool OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(ui::View*, std::intptr_t, ui::Hint*) override {}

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
  void ExecuteSql();
  void ExecuteProgram();
  void CheckInputVariables();
  void CheckOutputVariables();

  QLineEdit* m_nameEdit = nullptr;
  QPushButton* m_execute = nullptr;
  QPushButton* m_save = nullptr;
  QPlainTextEdit* m_edit = nullptr;
  bool m_closeAfterSave = true;
};
