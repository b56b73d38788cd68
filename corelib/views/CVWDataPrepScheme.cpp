#include "corelib/views/CVWDataPrepScheme.h"

#include <initializer_list>
#include <memory>

#include "corelib/data/ModelType.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/decision/OptModel.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using V = CVWDataPrepScheme;

const ui::ResourceModule& Module() {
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

CVWDataPrepScheme::CVWDataPrepScheme() : CSchemeGeneral(IDD) {
  OnCommand(IDC_WITHOUT_COVARIATES, [this] { OnModelKind(kSimpleWeibull); });
  OnCommand(IDC_COMPLETE, [this] { OnModelKind(kPHMComplete); });
  OnCommand(IDC_INCOMPLETE, [this] { OnModelKind(kPHMIncomplete); });
  OnCommand(IDC_INTERPOLATED, [this] { OnModelKind(kPHMInterpolated); });
}

TLDataBase0* CVWDataPrepScheme::DataBase() const {
  const TALVOModel* model = GetTalvoModel();
  return model ? model->GetDataBase() : nullptr;
}

bool CVWDataPrepScheme::GeneralDataComplete() const {
  const TALVOModel* model = GetTalvoModel();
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
  const bool complete = db && GeneralDataComplete();
  const bool master = complete && MasterTablesExist(*db);
  EnableButton(IDC_WITHOUT_COVARIATES, complete && model->GetModelType() != kPHMMarginal);
  for (const unsigned id : std::initializer_list<unsigned>{IDC_COMPLETE, IDC_INCOMPLETE, IDC_INTERPOLATED})
    EnableButton(id, complete && model->GetModelType() != kPHMMarginal);
  EnableButton(IDC_MARGINAL, master);
  EnableButton(IDC_COMBINED, complete && !master && AttachedSetExists(*db));
}

bool CVWDataPrepScheme::BuildModelTables(unsigned char type) {
  TALVOModel* model = GetTalvoModel();
  TLDataBase0* db = DataBase();
  // A new type drops the decision model, and the statistical model unless
  // the model goes without covariates; both are kept aside until the
  // tables are built.
  const unsigned char oldType = model->GetModelType();
  std::unique_ptr<OptModel> oldDecision;
  std::unique_ptr<StatModel> oldStat;
  if (oldType != type) {
    oldDecision = model->ReleaseOptModel();
    if (type != kSimpleWeibull) oldStat = model->ReleaseStatModel();
    model->SetModelType(type);
  }
  const bool built = type == kSimpleWeibull ? db->CreateTableCEvents(type, true) : db->CreateModelTables(type);
  if (!built) {
    model->SetModelType(oldType);
    if (oldStat) model->SetStatModel(std::move(oldStat));
    if (oldDecision) model->SetOptModel(std::move(oldDecision));
    return false;
  }
  model->Save();
  return true;
}

void CVWDataPrepScheme::OnModelKind(unsigned char type) {
  RefreshModel();
  if (!DataBase()) return;
  if (!BuildModelTables(type)) return;
  GetTalvoModel()->ReadInputData();
  RefreshModel();
  EnableButtons();
}

void CVWDataPrepScheme::OnDraw(draw::DC* dc) {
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
