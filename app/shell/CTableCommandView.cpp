#include "app/shell/CTableCommandView.h"

#include <cctype>

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TalvoXLanguage.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Exception.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/WaitCursor.h"

namespace {

// The standard name of a script type; null for the others.
const char* StandardName(int type) {
  switch (type) {
    case 3: return "InputVarScript";
    case 4: return "OutputVarScript";
    case 5: return "SetupScript";
    case 6: return "ModelDBAttachScript";
    default: return nullptr;
  }
}

}  // namespace

CTableCommandView::CTableCommandView() = default;
CTableCommandView::~CTableCommandView() = default;

const char* CTableCommandView::TitlePrefix(int type) {
  switch (type) {
    case 1: return "SQL: ";
    case 2: return "TALVO Program: ";
    case 3: return "Input Variables Extension: ";
    case 4: return "Output Variables Extension: ";
    case 5: return "Attach Script: ";
    case 6: return "Attach Model Database Script: ";
    default: return "";
  }
}

bool CTableCommandView::OnCreate() {
  m_nameEdit = new QLineEdit(this);
  m_nameEdit->setObjectName(QString::fromStdString(ui::ControlName(kNameId)));
  m_execute = new QPushButton("Execute", this);
  m_execute->setObjectName(QString::fromStdString(ui::ControlName(kExecuteId)));
  m_save = new QPushButton("Save", this);
  m_save->setObjectName(QString::fromStdString(ui::ControlName(kSaveId)));
  m_edit = new QPlainTextEdit(this);
  m_edit->setObjectName(QString::fromStdString(ui::ControlName(kTextId)));
  m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(8);
  m_edit->setFont(font);
  m_edit->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(' ') * 8);
  connect(m_execute, &QPushButton::clicked, this, [this] { OnExecute(); });
  connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { ShowStatus(""); });
  connect(m_nameEdit, &QLineEdit::textEdited, this, [this] {
    UpdateData(true);
    UpdateTitle();
  });
  resizeEvent(nullptr);
  return true;
}

void CTableCommandView::OnInitialUpdate() {
  ui::View::OnInitialUpdate();
  UpdateData(false);
  UpdateTitle();
}

void CTableCommandView::resizeEvent(QResizeEvent* event) {
  if (event != nullptr) ui::View::resizeEvent(event);
  if (m_edit == nullptr) return;
  m_nameEdit->setGeometry(4, 3, 130, 22);
  m_execute->setGeometry(140, 3, 65, 22);
  m_save->setGeometry(210, 3, 65, 22);
  m_edit->setGeometry(4, 30, std::max(width() - 8, 0), std::max(height() - 34, 0));
}

void CTableCommandView::focusInEvent(QFocusEvent* event) {
  ui::View::focusInEvent(event);
  if (m_edit != nullptr) m_edit->setFocus();
}

TLDataBase0* CTableCommandView::DataBase() const {
  auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument());
  return doc != nullptr ? &doc->GetDataBase() : nullptr;
}

void CTableCommandView::UpdateData(bool fromControls) {
  if (m_edit == nullptr) return;
  if (fromControls) {
    m_name = m_nameEdit->text().toStdString();
    m_text = m_edit->toPlainText().toStdString();
    return;
  }
  // The controls first show the bare name; every caller updates the title after.
  if (ui::ChildFrame* frame = GetParentFrame()) frame->SetWindowText(m_name);
  m_nameEdit->setText(QString::fromStdString(m_name));
  if (m_edit->toPlainText().toStdString() != m_text) m_edit->setPlainText(QString::fromStdString(m_text));
}

void CTableCommandView::UpdateTitle() {
  if (ui::ChildFrame* frame = GetParentFrame()) frame->SetWindowText(TitlePrefix(m_type) + m_name);
}

void CTableCommandView::SetProgramType(int type) {
  if (const char* name = StandardName(type)) m_name = name;
  const bool locked = type >= 3 && type <= 7;
  if (m_edit != nullptr) {
    m_nameEdit->setEnabled(!locked);
    m_execute->setEnabled(!(type == 3 || type == 4 || type == 7));
    m_execute->setVisible(type != 6);
  }
  UpdateData(false);
  m_type = type;
  UpdateTitle();
}

void CTableCommandView::LoadProgram(const std::string& name) {
  m_name = name;
  TalvoProgtype kind = UNKN;
  std::string text;
  TLDataBase0* db = DataBase();
  if (db != nullptr && db->LoadProgram(name, text, &kind) != 0) {
    m_type = kind;
    m_text = text;
  } else {
    // A name not stored yet: the type of its standard script name.
    m_type = 0;
    if (name == "ModelDBAttachScript") m_type = 6;
    else if (name == "SetupScript") m_type = 5;
    else if (name == "OutputVarScript") m_type = 4;
    else if (name == "InputVarScript") m_type = 3;
    m_text.clear();
  }
  UpdateData(false);
  UpdateTitle();
  SetProgramType(m_type);
}

void CTableCommandView::ShowStatus(const std::string& text) {
  if (auto* frame = dynamic_cast<CMainFrame*>(ui::AfxGetApp() != nullptr ? ui::AfxGetApp()->GetMainFrame() : nullptr))
    frame->ShowStatusText(text);
}

void CTableCommandView::SelectText(int from, int to) {
  const int length = static_cast<int>(m_edit->toPlainText().size());
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  QTextCursor cursor = m_edit->textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  m_edit->setTextCursor(cursor);
  m_edit->ensureCursorVisible();
  m_edit->setFocus();
}

void CTableCommandView::OnExecute() {
  UpdateData(true);
  if (m_mirror != nullptr) *m_mirror = m_text;
  if (DataBase() == nullptr) return;
  const ui::WaitCursor wait;
  switch (m_type) {
    case 1: ExecuteSql(); break;
    case 2:
    case 5:
    case 6: ExecuteProgram(); break;
    case 3: CheckInputVariables(); break;
    case 4: CheckOutputVariables(); break;
    default: break;  // 7 belongs to the decision model tree; 0 runs nothing
  }
}

void CTableCommandView::ExecuteSql() {
  TLDataBase0& db = *DataBase();
  db.SaveProgram(m_name, m_text, SQL, 0);
  try {
    dao::Database& dao = *db.GetDaoDatabase();
    dao.Execute(m_text);
    const std::string path = dao.GetName();
    dao.Close();
    dao.Open(path);
    sys::SendMessage({.id = UpdateTablesMessage()});
    return;
  } catch (const std::exception&) {
    // Not an action statement (a select): it becomes a stored query shown in a grid.
  }
  try {
    if (db.AddQuery(m_name, m_text) != 0)
      if (auto* doc = dynamic_cast<CTLDataDoc*>(GetDocument())) doc->OpenTableView(m_name);
  } catch (const std::exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

void CTableCommandView::ExecuteProgram() {
  TLDataBase0& db = *DataBase();
  db.SaveProgram(m_name, m_text, static_cast<TalvoProgtype>(m_type), 1);
  std::string message;
  int position = -1;
  if (db.LoadExecuteProgram(m_name, message, &position) == 0) {
    ShowStatus(message);
    if (position >= 0) SelectText(position, position);
  }
}

void CTableCommandView::CheckInputVariables() {
  TLDataBase0& db = *DataBase();
  TalvoXLanguage language;
  const std::string list = language.GetSQLSubstring(m_text);
  auto* model = dynamic_cast<TALVOModelFromDao*>(db.Model());
  if (list.empty()) {
    if (model != nullptr) model->SetExtInputData("");
    db.SaveProgram(m_name, m_text, XINP, 1);
    return;
  }
  if (list == "*") {
    m_closeAfterSave = false;
    ShowStatus(language.ErrorText().empty() ? "Syntax error" : language.ErrorText());
    ui::MessageBeep(sys::MB_ICONEXCLAMATION);
    if (language.Position() >= 0) SelectText(language.Position() - 1, language.Position());
    return;
  }
  std::string statement = "SELECT " + list + " FROM Inspections";
  if (db.CheckSQLString(statement) != 0) {
    if (model != nullptr) model->SetExtInputData(list);
    db.SaveProgram(m_name, m_text, XINP, 1);
    m_closeAfterSave = true;
    return;
  }
  m_closeAfterSave = false;
  // The first undefined name, where it stands as a word of its own.
  const std::string text = m_edit->toPlainText().toStdString();
  const std::size_t at = text.find(statement);
  if (at == std::string::npos || at == 0) return;
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  const std::size_t end = at + statement.size();
  if (!letter(text[at - 1]) && (end >= text.size() || !letter(text[end])))
    SelectText(static_cast<int>(at), static_cast<int>(end));
}

void CTableCommandView::CheckOutputVariables() {
  TLDataBase0& db = *DataBase();
  db.SaveProgram(m_name, m_text, XOUTP, 1);
  TalvoXLanguage language;
  if (language.GetHistoryComputation(m_text)) return;  // the syntax is sound
  ShowStatus(language.ErrorText().empty() ? "Syntax error" : language.ErrorText());
  if (language.Position() >= 0) SelectText(language.Position(), language.Position());
}

void CTableCommandView::OnSave() {
  if (m_type == 3 || m_type == 4 || m_type == 6 || m_type == 7) {
    OnExecute();
  } else {
    UpdateData(true);
    if (m_mirror != nullptr) *m_mirror = m_text;
    if (TLDataBase0* db = DataBase()) db->SaveProgram(m_name, m_text, static_cast<TalvoProgtype>(m_type), 1);
  }
  if (!m_closeAfterSave) return;
  PostToFirstView(UpdateProgramsMessage());
  if (ui::ChildFrame* frame = GetParentFrame()) frame->RequestClose();
}
