#include "app/shell/CTableCommandView.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ProgramTextPages.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TalvoXLanguage.h"
#include "corelib/views/TALVOModelFromDao.h"
#include "platform/db/Exception.h"
#include "platform/draw/DC.h"
#include "platform/draw/Font.h"
#include "platform/sys/Format.h"
#include "platform/sys/MessageBus.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/PrintInfo.h"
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

// The tab stops of the program text, in dialog units.
constexpr int kTabStop = 16;

// A font of `points` points of `face` on a device of `dpi` pixels per inch.
draw::Font PointFont(int points, int dpi, const char* face) {
  return draw::Font(-draw::MulDiv(points, dpi, 72), 0, 0, 0, draw::FW_NORMAL, false, false, false,
                    draw::ANSI_CHARSET, 0, 0, 0, 0, face);
}

// The printed page's measures in device pixels: d is an inch; the text
// keeps within the printed area (the margin every printed page keeps),
// the page number on its last line.
struct PageGeometry {
  int d;
  draw::Rect area;
  explicit PageGeometry(const draw::DC& dc) : d(dc.GetDeviceCaps(draw::LOGPIXELSY)), area(ui::PrintedArea(dc)) {}
  // Where the program's lines end: above the page number.
  int Bottom(int lineHeight) const { return area.bottom - lineHeight; }
};

}  // namespace

CTableCommandView::CTableCommandView() {
  EnableStandardPrinting();
  MapEditCommands();
}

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

void CTableCommandView::MapEditCommands() {
  // The edit commands work on the program text wherever the focus is.
  OnCommand(ui::ID_EDIT_COPY, [this] { m_edit->copy(); });
  OnCommand(ui::ID_EDIT_CUT, [this] { m_edit->cut(); });
  OnCommand(ui::ID_EDIT_PASTE, [this] { m_edit->paste(); });
  OnCommand(ui::ID_EDIT_UNDO, [this] { m_edit->undo(); });
  OnUpdateCommand(ui::ID_EDIT_UNDO, [this](ui::CmdUI& cmdUI) {
    cmdUI.Enable(m_edit != nullptr && m_edit->document()->isUndoAvailable());
  });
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
  // 8-point Courier New, with a tab stop every 16 dialog units of it.
  QFont font(QString::fromStdString(draw::MapFace("Courier New")));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(8);
  m_edit->setFont(font);
  ui::SetEditTabStops(m_edit, {kTabStop});
  UpdateData(false);
  UpdateTitle();
}

void CTableCommandView::resizeEvent(QResizeEvent* event) {
  if (event != nullptr) ui::View::resizeEvent(event);
  if (m_edit == nullptr) return;
  // The form's places in dialog units; the text fills the rest of the view.
  const ui::DialogUnits units(font());
  m_nameEdit->setGeometry(units.Map(3, 2, 78, 13));
  m_execute->setGeometry(units.Map(85, 2, 39, 13));
  m_save->setGeometry(units.Map(126, 2, 39, 13));
  const int top = units.Y(18);
  m_edit->setGeometry(4, top, std::max(width() - 8, 0), std::max(height() - 4 - top, 0));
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

void CTableCommandView::SetOwnerTree(ModelSetupScriptOwner* owner, QObject* lifetime) {
  m_ownerTree = owner;
  m_ownerLifetime = lifetime;
  m_hasOwner = owner != nullptr;
}

void CTableCommandView::EditModelSetupScript(std::string& mirror, const std::string& model,
                                             ModelSetupScriptOwner* owner, QObject* lifetime) {
  m_mirror = &mirror;
  m_setupModel = model;
  m_text = mirror;
  UpdateData(false);
  SetOwnerTree(owner, lifetime);
  SetProgramType(7);
  if (ui::ChildFrame* frame = GetParentFrame()) frame->SetWindowText(kModelSetupTitle);
}

void CTableCommandView::UpdateMirror() {
  // The mirror belongs to the owner: it goes with it.
  if (m_mirror != nullptr && (!m_hasOwner || m_ownerLifetime != nullptr)) *m_mirror = m_text;
}

bool CTableCommandView::HandToOwner() {
  if (!m_hasOwner || m_ownerLifetime == nullptr) return false;
  const bool stored = m_ownerTree->SaveModelSetupScript(m_setupModel, m_text);
  m_ownerTree->Rebuild();
  return stored;
}

bool CTableCommandView::StoreModelSetupScript() {
  if (m_hasOwner && m_ownerLifetime == nullptr) {
    sys::MessageBox(sys::strprintf("The set-up script of model %s cannot be stored: the decision window that opened "
                                   "it is closed.",
                                   m_setupModel.c_str()));
    return false;
  }
  return HandToOwner();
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

bool CTableCommandView::RefuseBlankName() {
  // Programs are stored and found by name: a blank one would leave a row
  // that no window finds again.  The standard scripts have their names.
  if (m_type == 7 || StandardName(m_type) != nullptr) return false;
  if (m_name.find_first_not_of(" \t\r\n\v\f") != std::string::npos) return false;
  sys::MessageBox(kBlankName, sys::MB_OK | sys::MB_ICONEXCLAMATION);
  m_nameEdit->setFocus();
  return true;
}

void CTableCommandView::OnExecute() {
  UpdateData(true);
  if (RefuseBlankName()) return;
  UpdateMirror();
  if (m_type == 7) {
    // A decision model's set-up script belongs to the model tree alone;
    // Save keeps the window (and the text) of one that was not stored.
    m_closeAfterSave = StoreModelSetupScript();
    return;
  }
  if (DataBase() == nullptr) return;
  const ui::WaitCursor wait;
  switch (m_type) {
    case 1: ExecuteSql(); break;
    case 2:
    case 5:
    case 6: ExecuteProgram(); break;
    case 3: CheckInputVariables(); break;
    case 4: CheckOutputVariables(); break;
    default: break;  // 0 runs nothing
  }
}

void CTableCommandView::ExecuteSql() {
  TLDataBase0& db = *DataBase();
  db.SaveProgram(m_name, m_text, SQL, 0);
  try {
    // The statement changes the tables through the document's connection,
    // which stays open: what other windows hold open on it stays valid,
    // and the tree windows read the tables again.
    db.GetDaoDatabase()->Execute(m_text);
    sys::SendMessage({.id = UpdateTablesMessage()});
    return;
  } catch (const dao::Exception& e) {
    // A select is no action statement: it becomes a stored query shown in a
    // grid.  Any other failure is the statement's own and changes nothing.
    if (e.number() != dao::kErrCannotExecuteSelect) {
      sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
      return;
    }
  } catch (const std::exception& e) {
    sys::MessageBox(e.what(), sys::MB_OK | sys::MB_ICONSTOP);
    return;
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
  if (m_type == 6) HandToOwner();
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
  // Only a script that parses is stored: the tables are built from the
  // stored script, and Save keeps the window of one that does not parse
  // open at the error.
  TalvoXLanguage language;
  if (language.GetHistoryComputation(m_text)) {
    DataBase()->SaveProgram(m_name, m_text, XOUTP, 1);
    m_closeAfterSave = true;
    return;
  }
  m_closeAfterSave = false;
  ShowStatus(language.ErrorText().empty() ? "Syntax error" : language.ErrorText());
  if (language.Position() >= 0) SelectText(language.Position(), language.Position());
}

void CTableCommandView::OnSave() {
  if (m_type == 3 || m_type == 4 || m_type == 6 || m_type == 7) {
    OnExecute();
  } else {
    UpdateData(true);
    if (RefuseBlankName()) return;
    UpdateMirror();
    if (TLDataBase0* db = DataBase()) db->SaveProgram(m_name, m_text, static_cast<TalvoProgtype>(m_type), 1);
  }
  if (!m_closeAfterSave) return;
  PostToFirstView(UpdateProgramsMessage());
  if (ui::ChildFrame* frame = GetParentFrame()) frame->RequestClose();
}

// ---- Printing

bool CTableCommandView::OnPreparePrinting(ui::PrintInfo& info) {
  // The pages are known once the printer's measures are: OnBeginPrinting.
  info.m_nNumPreviewPages = 1;
  return DoPreparePrinting(info);
}

void CTableCommandView::OnBeginPrinting(draw::DC* dc, ui::PrintInfo& info) {
  UpdateData(true);
  const PageGeometry page(*dc);
  const draw::Font body = PointFont(9, page.d, "Courier New");
  const draw::Font* old = dc->SelectObject(&body);
  m_lineHeight = std::max(dc->GetTextExtent("Ay").cy, 1);
  dc->SelectObject(old);
  m_printText = PrintableProgramText(m_text);
  m_pageStarts = CutIntoPages(m_printText, m_lineHeight, page.area.top + page.d, page.area.top, page.Bottom(m_lineHeight));
  info.SetMaxPage(static_cast<unsigned>(m_pageStarts.size() - 1));
  info.m_nCurPage = 1;
}

void CTableCommandView::OnPrint(draw::DC* dc, ui::PrintInfo& info) {
  const unsigned pages = static_cast<unsigned>(m_pageStarts.size()) - 1;
  if (m_pageStarts.size() < 2 || info.m_nCurPage < 1 || info.m_nCurPage > pages) return;
  const PageGeometry page(*dc);
  const int d = page.d;
  const draw::Font body = PointFont(9, d, "Courier New");
  const draw::Font title = PointFont(12, d, "Arial");
  const int saved = dc->SaveDC();
  dc->SetMapMode(draw::MM_TEXT);
  dc->SetBkMode(draw::TRANSPARENT);
  dc->SelectObject(&body);
  const draw::Rect& area = page.area;
  int left = area.left;
  int y = area.top;
  if (info.m_nCurPage == 1) {
    dc->TextOut(area.left, area.top, "TALVO Software");
    const std::time_t now = std::time(nullptr);
    char stamp[64] = {};
    std::strftime(stamp, sizeof stamp, "%I:%M %p %b %d, %Y", std::localtime(&now));
    draw::Rect top(area.left, area.top, area.right, area.top + m_lineHeight);
    dc->DrawText(stamp, &top, draw::DT_RIGHT | draw::DT_SINGLELINE | draw::DT_NOPREFIX);
    y += d / 2;
    dc->SelectObject(&title);
    std::string heading = DataBase() != nullptr ? DataBase()->GetDBPath() : std::string();
    if (ui::ChildFrame* frame = GetParentFrame()) heading += "\n" + frame->GetWindowText();
    draw::Rect headingRect(area.left, y, area.right, y + d / 2);
    dc->DrawText(heading, &headingRect, draw::DT_LEFT | draw::DT_NOPREFIX);
    dc->SelectObject(&body);
    y += d / 2;
    left += d / 2;
  }
  // The page's lines, each cut at the right edge of the printing rectangle
  // (and a line taller than the page at its bottom).
  const std::size_t end = m_pageStarts[info.m_nCurPage];
  for (std::size_t begin = m_pageStarts[info.m_nCurPage - 1]; begin < end;) {
    const std::size_t feed = m_printText.find('\n', begin);
    const std::size_t lineEnd = std::min(feed == std::string::npos ? m_printText.size() : feed, end);
    const draw::Rect clip(left, y, area.right, std::min(y + m_lineHeight, area.bottom));
    dc->ExtTextOut(left, y, draw::ETO_CLIPPED, &clip, std::string_view(m_printText).substr(begin, lineEnd - begin));
    y += m_lineHeight;
    begin = lineEnd + 1;
  }
  draw::Rect all = area;
  dc->DrawText(sys::strprintf("%u of %u", info.m_nCurPage, pages), &all,
               draw::DT_RIGHT | draw::DT_BOTTOM | draw::DT_SINGLELINE | draw::DT_NOPREFIX);
  dc->RestoreDC(saved);
}

void CTableCommandView::OnEndPrinting(draw::DC*, ui::PrintInfo&) {
  m_pageStarts.clear();
  m_printText.clear();
}
