/*
 * Builds the data-preparation scheme from a registered dialog template and binds each button to a
 * handler. EnableButtons reads the model's general data and checks which input tables exist in the
 * database. Each kind of model goes through BuildModelTables, which saves the model's type and its
 * statistical and decision models before the build and puts them back if the build fails; a
 * successful build is followed by ReadInputData. The marginal kind goes through
 * CreateMarginalModel instead. It follows the same restore-on-failure pattern and then copies the
 * family's rows to the other members.
 */
#include "corelib/views/CVWDataPrepScheme.h"

#include <initializer_list>
#include <memory>

#include "corelib/data/ModelType.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CDlgGenProjData.h"
#include "corelib/views/CMarginalAnalysisDataSelect.h"
#include "corelib/views/SelectInspectionTables.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CVWDataPrepScheme;

const ui::ResourceModule& Module() {
  // The module is built once, at first use; the static registration below makes that happen during
  // static initialisation.
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB data preparation scheme";
    m.dialogs[V::IDD] = {
        "Data Preparation for Modeling", 300, 270, ui::ds::kChild, "MS Sans Serif", 8,
        {
            {ControlKind::Static, V::IDC_PROCEDURES, "Procedures", 20, 6, 260, 16, cs::kHidden},
            {ControlKind::Static, V::IDC_FRAME, "", 10, 28, 280, 200, cs::kHidden},
            {ControlKind::Static, V::IDC_CAPTION, "Data Preparation for Modeling", 20, 32, 260, 12, cs::kHidden},
            {ControlKind::Button, V::IDC_GENERAL_DATA, "Enter General Data", 95, 50, 110, 16},
            {ControlKind::Static, V::IDC_INPUT_DATA, "Input Data", 110, 80, 80, 14, cs::kHidden},
            {ControlKind::Static, V::IDC_GROUP, "", 20, 104, 260, 116, cs::kHidden},
            {ControlKind::Button, V::IDC_WITHOUT_COVARIATES, "Without Covariates", 30, 112, 110, 16},
            {ControlKind::Button, V::IDC_COMPLETE, "With Covariates (Complete)", 30, 136, 110, 16},
            {ControlKind::Button, V::IDC_INCOMPLETE, "With Covariates (Incomplete)", 30, 160, 110, 16},
            {ControlKind::Button, V::IDC_INTERPOLATED, "With Covariates (Interpolated)", 30, 184, 110, 16},
            {ControlKind::Button, V::IDC_MARGINAL, "Marginal Analysis", 160, 124, 110, 16},
            {ControlKind::Button, V::IDC_COMBINED, "Combined Analysis", 160, 172, 110, 16},
            {ControlKind::Button, V::IDC_MODELING, "Modeling", 30, 240, 100, 16},
            {ControlKind::Button, V::IDC_DECISIONS, "Decisions", 170, 240, 100, 16},
        }};
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// A table, an attached table or a stored query of that name.
bool InputTableExists(TLDataBase0& db, const char* name) { return db.ExistsTable(name) || db.ExistsQuery(name); }

}  // namespace

// Each button maps to a handler; the four model kinds share OnModelKind and differ only in the
// type they pass.
CVWDataPrepScheme::CVWDataPrepScheme() : CSchemeGeneral(IDD) {
  OnCommand(IDC_GENERAL_DATA, [this] { OnGeneralData(); });
  OnCommand(IDC_WITHOUT_COVARIATES, [this] { OnModelKind(kSimpleWeibull); });
  OnCommand(IDC_COMPLETE, [this] { OnModelKind(kPHMComplete); });
  OnCommand(IDC_INCOMPLETE, [this] { OnModelKind(kPHMIncomplete); });
  OnCommand(IDC_INTERPOLATED, [this] { OnModelKind(kPHMInterpolated); });
  OnCommand(IDC_COMBINED, [this] { OnCombinedAnalysis(); });
  OnCommand(IDC_MARGINAL, [this] { OnMarginalAnalysis(); });
}

// Null when there is no model, so a non-null database also guarantees a model.
TLDataBase0* CVWDataPrepScheme::DataBase() const {
  const TALVOModel* model = GetTalvoModel();
  return model ? model->GetDataBase() : nullptr;
}

bool CVWDataPrepScheme::GeneralDataComplete() const {
  const TALVOModel* model = GetTalvoModel();
  // All three fields must be non-empty; for example, a model with a title and submodel name but an
  // empty time unit is incomplete.
  return model && !model->projectTitle.empty() && !model->GetModSubmodName().empty() && !model->timeUnit.empty();
}

bool CVWDataPrepScheme::MasterTablesExist(TLDataBase0& db) {
  for (const char* name : {"CovariatesOnEvent_MA", "EventsDescription_MA", "Events_MA", "Inspections_MA",
                           "VarDescription_MA"})
    if (!InputTableExists(db, name)) return false;
  return true;
}

bool CVWDataPrepScheme::AttachedSetExists(TLDataBase0& db) {
  for (const char* name : {"Inspections_A_1", "VarDescription_A_1", "CovariatesOnEvent_A_1"})
    if (!InputTableExists(db, name)) return false;
  return true;
}

void CVWDataPrepScheme::EnableButtons() {
  CSchemeGeneral::EnableButtons();
  const TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = DataBase();
  // Every later rule needs complete general data on an existing database; master is only evaluated
  // in that case, so *db is never reached through a null pointer.
  const bool complete = db && GeneralDataComplete();
  const bool master = complete && MasterTablesExist(*db);
  // A marginal model keeps all four kind buttons disabled, even when its data are complete.
  EnableButton(IDC_WITHOUT_COVARIATES, complete && model->GetModelType() != kPHMMarginal);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_COMPLETE, IDC_INCOMPLETE, IDC_INTERPOLATED})
    EnableButton(id, complete && model->GetModelType() != kPHMMarginal);
  EnableButton(IDC_MARGINAL, master);
  // Marginal and combined analysis exclude each other: with all five master tables present,
  // Combined stays off even if the attached set exists.
  EnableButton(IDC_COMBINED, complete && !master && AttachedSetExists(*db));
}

std::string CVWDataPrepScheme::WorkingAgeUnit(TLDataBase0& db) const {
  // A database without VarDescription proposes no unit.
  if (!db.ExistsTable("VarDescription")) return {};
  try {
    {
      // The table definition is scoped to the inner block, so it is gone before the recordset is
      // opened.
      dao::TableDef definition(*db.GetDaoDatabase());
      definition.Open("VarDescription");
      if (!TLDataBase0::CheckFieldExist(definition, "MeasureUnit", dao::dbText, false)) return {};
    }
    const auto rs = db.GetDaoDatabase()->OpenRecordset("SELECT VariableName, MeasureUnit FROM VarDescription");
    // The first row whose VariableName is WorkingAge supplies the unit; without such a row the
    // result is empty.
    if (!rs->FindFirst("VariableName = 'WorkingAge'")) return {};
    return rs->GetFieldValue("MeasureUnit").AsString();
  } catch (const dao::Exception& e) {
    // A DAO error is shown to the user and yields an empty unit, so the dialog simply opens with
    // no proposal.
    sys::MessageBox(e.text(), sys::MB_OK | sys::MB_ICONSTOP);
    return {};
  }
}

void CVWDataPrepScheme::OnGeneralData() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  if (!model) return;
  CDlgGenProjData dialog;
  dialog.m_description = model->GetDescription();
  dialog.m_projectTitle = model->projectTitle;
  dialog.m_timeUnit = model->timeUnit;
  dialog.m_modelName = model->GetModelName();
  // The working-age unit is proposed only when the model has no time unit yet.
  if (dialog.m_timeUnit.empty())
    if (TLDataBase0* db = DataBase()) dialog.m_timeUnit = WorkingAgeUnit(*db);
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;

  // The model as it stands is stored under its old name; a model not yet
  // named has nothing to store.
  if (!model->GetModelName().empty()) model->Save();
  // A typed model loses its statistical model and falls back to type none; an untyped one is left
  // as it is.
  if (model->GetModelType() != kModelTypeNone) {
    model->SetStatModel(nullptr);
    model->SetModelType(kModelTypeNone);
  }
  model->SetDescription(dialog.m_description);
  model->projectTitle = dialog.m_projectTitle;
  model->timeUnit = dialog.m_timeUnit;
  model->SetModelName(dialog.m_modelName.c_str());
  // The new model starts with the wildcard submodel "*".
  model->SetSubmodelName("*", "");
  model->UpdateAllViews(nullptr);
}

// Callers must ensure a model and a database exist; OnModelKind checks the database, which implies
// the model.
bool CVWDataPrepScheme::BuildModelTables(unsigned char type) {
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = DataBase();
  // A new type drops the decision model, and the statistical model unless
  // the model goes without covariates; both are kept aside until the
  // tables are built.
  const unsigned char oldType = model->GetModelType();
  std::unique_ptr<OptModel> oldDecision;
  std::unique_ptr<StatModel> oldStat;
  // Choosing the type the model already has releases nothing. For example, going from kPHMComplete
  // to kSimpleWeibull releases only the decision model, because the statistical model stays for a
  // model without covariates.
  if (oldType != type) {
    oldDecision = model->ReleaseOptModel();
    if (type != kSimpleWeibull) oldStat = model->ReleaseStatModel();
    model->SetModelType(type);
  }
  // Without covariates only the CEvents table is built; every other kind builds the full set of
  // model tables for its type.
  const bool built = type == kSimpleWeibull ? db->CreateTableCEvents(type, true) : db->CreateModelTables(type);
  if (!built) {
    // On failure the old type and both released models are put back, so the stored model is
    // unchanged.
    model->SetModelType(oldType);
    if (oldStat) model->SetStatModel(std::move(oldStat));
    if (oldDecision) model->SetOptModel(std::move(oldDecision));
    return false;
  }
  // Saving happens only after a successful build.
  model->Save();
  return true;
}

void CVWDataPrepScheme::OnModelKind(unsigned char type) {
  RefreshModel();
  if (!DataBase()) return;
  if (!BuildModelTables(type)) return;
  // Input data are read only after the tables exist; the refresh and the enabling of buttons then
  // reflect the new type.
  GetTalvoModel()->ReadInputData();
  RefreshModel();
  EnableButtons();
}

void CVWDataPrepScheme::OnCombinedAnalysis() {
  RefreshModel();
  TLDataBase0* db = DataBase();
  if (!db) return;
  SelectInspectionTables dialog(db);
  // Cancel leaves the model untouched; on OK the combined type is built like any other kind.
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  OnModelKind(kPHMCombined);
}

void CVWDataPrepScheme::OnMarginalAnalysis() {
  RefreshModel();
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = DataBase();
  if (!db) return;
  CMarginalAnalysisDataSelect dialog(model);
  if (dialog.DoModal() != static_cast<int>(ui::IDOK)) return;
  const MarginalFamily& family = dialog.Family();
  // An OK with no members chosen does nothing.
  if (family.members.empty()) return;
  try {
    // DAO errors raised while the family is created are reported in a message box and stop the
    // operation there.
    CreateMarginalModel(family);
  } catch (const dao::Exception& e) {
    sys::MessageBox(e.text(), sys::MB_OK | sys::MB_ICONSTOP);
  }
}

void CVWDataPrepScheme::CreateMarginalModel(const MarginalFamily& family) {
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = DataBase();
  const ModelSpec& first = family.members.front().spec;

  // Another model is the database's current one: the members get their
  // rows from its row, and this model is left alone.
  if (ModelDocument* current = db->Model(); current != model) {
    if (current) current->Save();
    const std::string submodel = current ? current->GetSubmodelName() : std::string();
    // The members' rows are copied from the current model's row; an empty submodel name is read as
    // "*".
    family.CopyRowsToMembers(*db, first.name, submodel.empty() ? "*" : submodel);
    return;
  }

  // If cleaning up the inspection gaps fails, the operation stops before this model is changed.
  if (!db->CleanUpInspectonsGaps()) return;
  // This model becomes the family's first member, but only once the input
  // tables are built: a failed build leaves its name, type, models and row
  // as they were.  A member stored before whose rows stay keeps its
  // statistical and decision models, set aside while the rows are written.
  const std::string oldName = model->GetModelName();
  const unsigned char oldType = model->GetModelType();
  // The name comparison goes through dao::SameName rather than plain string equality.
  const bool renamed = !dao::SameName(oldName, first.name);
  // The old models are worth restoring only for the same, already stored and unchanged first
  // member.
  const bool keep = !renamed && first.stored && !first.changed;
  // Both models are released in every case; the failure path and the keep branch below are the
  // only places they return.
  std::unique_ptr<OptModel> oldDecision = model->ReleaseOptModel();
  std::unique_ptr<StatModel> oldStat = model->ReleaseStatModel();
  if (renamed) model->SetModelName(first.name.c_str());
  // Input data read from the marginal tables are of the marginal type.
  model->SetModelType(kPHMMarginal);
  // A provisional statistical model with a table marks the model's row as
  // one with input data.
  auto provisional = std::make_unique<StatModel>();
  provisional->tableSelected = 1;
  model->SetStatModel(std::move(provisional));
  if (!db->CreateModelTables(kPHMMarginal)) {
    // On failure the name, type and both models are restored, and the view is refreshed to show
    // the old state.
    if (renamed) model->SetModelName(oldName.c_str());
    model->SetModelType(oldType);
    model->SetStatModel(std::move(oldStat));
    model->SetOptModel(std::move(oldDecision));
    RefreshModel();
    EnableButtons();
    return;
  }
  // The saved row now carries the marginal type and the provisional table mark.
  model->Save();

  // An empty submodel name is replaced by the wildcard "*" for the row lookup, as in the branch
  // above.
  const std::string submodel = model->GetSubmodelName().empty() ? "*" : model->GetSubmodelName();
  // Members' rows are written only when the first member's row can be read back from Models.
  if (!MarginalFamily::ReadModelRow(*db, first.name, submodel).empty()) {
    family.CopyRowsToMembers(*db, first.name, submodel);
    // The provisional statistical model is dropped once the rows have been copied.
    model->SetStatModel(nullptr);
    // A kept member gets its earlier statistical and decision models back and is saved again with
    // them.
    if (keep && oldStat) {
      model->SetStatModel(std::move(oldStat));
      model->SetOptModel(std::move(oldDecision));
      model->Save();
    }
  }
  // The model reads the input data from the newly built marginal tables.
  model->ReadInputData();
  RefreshModel();
  EnableButtons();
}

void CVWDataPrepScheme::OnDraw(draw::DC* dc) {
  // Boxes are drawn first, so the shadows, arrows and captions drawn afterwards appear on top of
  // them.
  BeginDraw(dc);
  Box(IDC_FRAME, Palette::kFrameTop, Palette::kFrameBottom);
  Box(IDC_GROUP, Palette::kGroupTop, Palette::kGroupBottom);
  StepOval(IDC_INPUT_DATA, true);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_GENERAL_DATA, IDC_WITHOUT_COVARIATES, IDC_MARGINAL, IDC_COMBINED, IDC_COMPLETE,
                            IDC_INCOMPLETE, IDC_INTERPOLATED, IDC_MODELING, IDC_DECISIONS})
    ButtonShadow(id);
  Arrow(IDC_GENERAL_DATA, IDC_INPUT_DATA, Palette::kFlow, kLineWidth);
  Arrow(IDC_GROUP, IDC_MODELING, Palette::kFlow, kLineWidth);
  Arrow(IDC_MODELING, IDC_DECISIONS, Palette::kFlow, kLineWidth);
  Caption(IDC_PROCEDURES, kCaptionLarge, Palette::kTitle);
  Caption(IDC_CAPTION, kCaptionMedium, Palette::kTitle);
  EndDraw();
}
