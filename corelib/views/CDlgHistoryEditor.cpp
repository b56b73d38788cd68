#include "corelib/views/CDlgHistoryEditor.h"

#include <optional>

#include <QPushButton>
#include <QResizeEvent>

#include "common/ExceptionReport.h"
#include "corelib/data/HistoryComputation.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TalvoXLanguage.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"
#include "recsheet/RecSheetCtrl.h"

namespace {

// The table Apply selects the histories into; the output variables are
// computed from it.
constexpr const char* kWorkTable = "_SelectedHistories_";
constexpr const char* kOrder = " ORDER BY Ident,Date,WorkingAge,HN,Precedence";

ui::DialogTemplate HistoryEditorTemplate() {
  using ui::ControlKind;
  ui::DialogTemplate t{"Edit Selected Histories", 187, 104, ui::ds::kResizable, "MS Sans Serif", 8, {}};
  ui::ControlTemplate grid(ControlKind::Custom, CDlgHistoryEditor::IDC_HISTORY_GRID, "", 1, 2, 185, 69, 0,
                           RecSheetCtrl::kClassId);
  grid.properties = {{"AllowInsert", "0"}, {"AllowDelete", "0"}};
  t.controls = {
      grid,
      {ControlKind::Frame, CDlgHistoryEditor::IDC_HISTORY_FRAME, "", 0, 0, 187, 72},
      {ControlKind::Button, CDlgHistoryEditor::IDC_HISTORY_APPLY, "Apply", 4, 87, 51, 14},
      {ControlKind::DefButton, ui::IDOK, "OK", 67, 87, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 131, 87, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB history editor";
    m.dialogs[CDlgHistoryEditor::IDD] = HistoryEditorTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

ModelDocument* DocumentOf(const OptModel* model) {
  const StatModel* stat = model ? model->GetStatModel() : nullptr;
  return stat ? stat->GetParentTALVO() : nullptr;
}

std::string DatabasePathOf(const OptModel* model) {
  const auto* document = dynamic_cast<const TALVOModel*>(DocumentOf(model));
  return document ? document->GetDBName() : std::string();
}

void ScriptUnusable(const std::string& why) {
  sys::MessageBox(sys::strprintf("Output variables script:\r\n%s\r\nThe selected histories were not recomputed.",
                                 why.c_str()));
}

}  // namespace

CDlgHistoryEditor::CDlgHistoryEditor(OptModel* model, const char* table, const std::vector<std::string>*,
                                     QWidget* parent)
    : ui::Dialog(IDD, parent), m_model(model), m_dbPath(DatabasePathOf(model)), m_tableName(table ? table : "") {
  OnCommand(IDC_HISTORY_APPLY, [this] { OnApply(); });
}

RecSheetCtrl* CDlgHistoryEditor::Grid() const { return GetDlgItemAs<RecSheetCtrl>(IDC_HISTORY_GRID); }

TLDataBase0* CDlgHistoryEditor::Facade() const {
  const ModelDocument* document = DocumentOf(m_model);
  return document ? document->GetDataBase() : nullptr;
}

unsigned char CDlgHistoryEditor::ModelType() const {
  const ModelDocument* document = DocumentOf(m_model);
  return document ? document->GetModelType() : 0;
}

bool CDlgHistoryEditor::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // At the template's size the grid shows two rows: the dialog opens over
  // two thirds of the main window (three times the template's height at
  // least), and the user may size it further.
  QSize room(width(), 3 * height());
  if (const QWidget* main = ui::AfxGetMainWnd()) room = room.expandedTo(main->size() * 2 / 3);
  resize(room);
  ShowTable(m_tableName);
  m_previousWidth = width();
  OnSize(width(), height());
  return true;
}

void CDlgHistoryEditor::ShowTable(const std::string& table) {
  RecSheetCtrl* grid = Grid();
  if (!grid) return;
  try {
    m_sql = "SELECT * FROM " + dao::BracketName(table) + kOrder;
  } catch (const dao::Exception& e) {
    ReportError(e);
    return;
  }
  grid->SetDBName(m_dbPath);
  grid->SetSQL(m_sql);
}

void CDlgHistoryEditor::resizeEvent(QResizeEvent* event) {
  ui::Dialog::resizeEvent(event);
  OnSize(event->size().width(), event->size().height());
}

// The grid and its frame fill the dialog above one row of buttons that
// keeps the OK button's size and stands right-aligned, 10 pixels from the
// right edge and 12 apart.  The buttons move right to left while the
// dialog grows, left to right while it shrinks, so they never overlap.
void CDlgHistoryEditor::OnSize(int cx, int cy) {
  RecSheetCtrl* grid = Grid();
  QWidget* frame = GetDlgItem(IDC_HISTORY_FRAME);
  QWidget* apply = GetDlgItem(IDC_HISTORY_APPLY);
  QWidget* ok = GetDlgItem(ui::IDOK);
  QWidget* cancel = GetDlgItem(ui::IDCANCEL);
  if (!grid || !frame || !apply || !ok || !cancel) return;
  grid->setGeometry(1, 2, cx - 2, cy - 45);
  frame->setGeometry(0, 0, cx, cy - 41);
  const int w = ok->width(), h = ok->height(), top = cy - 32;
  const auto place = [&](QWidget* button, int x) { button->setGeometry(x, top, w, h); };
  if (cx >= m_previousWidth) {
    place(cancel, cx - w - 10);
    place(ok, cx - 2 * w - 22);
    place(apply, cx - 3 * w - 34);
  } else {
    place(apply, cx - 3 * w - 34);
    place(ok, cx - 2 * w - 22);
    place(cancel, cx - w - 10);
  }
  m_previousWidth = cx;
}

void CDlgHistoryEditor::OnApply() {
  TLDataBase0* facade = Facade();
  if (!facade) return;
  dao::Database& db = *facade->GetDaoDatabase();

  // The histories shown, with the model's covariates, become the work table.
  try {
    std::vector<std::string> covariates;
    facade->GetCovariates(covariates, 4);
    std::string select = "SELECT Selected,Ident,Date,WorkingAge,HN,Precedence,Event";
    for (const std::string& name : covariates) select += ", " + dao::BracketName(name);
    select += std::string(" INTO ") + kWorkTable + " FROM " + dao::BracketName(m_tableName) + kOrder;
    try {
      db.DeleteTableDef(kWorkTable);
    } catch (const dao::Exception&) {
      // There was none to delete.
    }
    db.Execute(select, dao::dbFailOnError);
  } catch (const dao::Exception& e) {
    ReportError(e);
    return;
  }

  // The output variables; nothing is computed without a usable script.
  std::string script;
  TalvoProgtype kind = UNKN;
  if (!facade->LoadProgram("OutputVarScript", script, &kind) || kind != XOUTP) {
    ScriptUnusable("There is no output variables script.");
    return;
  }
  TalvoXLanguage language;
  std::optional<HistoryComputation> computation = language.GetHistoryComputation(script);
  if (!computation) {
    ScriptUnusable(language.ErrorText());
    return;
  }

  TLDataBase0::BeginningValues values;
  if (!facade->PrepareCovariatesOnEventTable("CovariatesOnEvent", &values, "B")) return;

  // The other of the two names, so that the run never writes the table it reads.
  const std::string table = m_tableName != "_SelectedHistories" ? "_SelectedHistories" : "SelectedHistories";
  if (!facade->AddExtendVariable(kWorkTable, nullptr, std::move(*computation), table, values, true, ModelType(),
                                 true))
    return;
  m_tableName = table;
  PostToFirstView(UpdateTablesMessage());
  ShowTable(m_tableName);
}
