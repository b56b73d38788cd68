/*
 * Supplies the fixture and helpers that the scheme tests share. SchemeFixture starts a counting
 * application and a named model, installs statistical and decision models on request, and on
 * destruction closes the model's views and clears the survival display opener. A file-level
 * pointer to the most recently built fixture lets the application subclass count dialog-active
 * messages into it. FillSlots fills the model's scheme slots with templates whose views carry only
 * a name, and OpenedSlots reads those names back. Paint, Calls, Text and Enabled draw a scheme
 * into a recording and read its controls.
 */
#include "corelib/views/tests/SchemeTesting.h"

#include <QWidget>

#include "corelib/data/RegisteredMessages.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CSchemeGeneral.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"

namespace scheme_testing {

namespace {

// Set by the fixture's constructor and cleared by its destructor, so messages that arrive with no
// fixture alive are not counted.
SchemeFixture* g_fixture = nullptr;

class CountingApp : public ui::Application {
 public:
  bool PreTranslateMessage(ui::Msg& msg) override {
    // Counts each dialog-active message before normal handling, then passes it on unchanged.
    if (msg.message == DialogActiveMessage() && g_fixture) ++g_fixture->dialogActivePosts;
    return ui::Application::PreTranslateMessage(msg);
  }
};

// A view that stands for the scheme of one slot.
class SlotView : public ui::View {
 public:
  explicit SlotView(std::string slot) : name(std::move(slot)) {}
  std::string name;
};

template <class Named>
std::unique_ptr<ui::DocTemplate> SlotTemplate() {
  // Each template makes a ChildFrame and a SlotView named by Named::kName, with a default-built
  // document factory.
  return std::make_unique<ui::DocTemplate>(
      129, ui::DocumentFactory{}, [] { return new ui::ChildFrame; },
      [] { return static_cast<ui::View*>(new SlotView(Named::kName)); });
}

// Defines a tag type whose only member is the slot name that SlotTemplate gives its view.
#define SLOT_NAME(Type, text) \
  struct Type {               \
    static constexpr const char* kName = text; \
  }
SLOT_NAME(DataPrep, "data preparation");
SLOT_NAME(Wphm, "wphm");
SLOT_NAME(NoCovar, "estimation without covariates");
SLOT_NAME(Transition, "transition");
SLOT_NAME(Decision, "decision");
SLOT_NAME(DecisionNoCovar, "decision without covariates");
SLOT_NAME(Modelling, "modelling");
#undef SLOT_NAME

// Installed as the survival display opener; it only counts calls in the static survivalDisplays.
void CountSurvivalDisplay(CSchemeGeneral&) { ++SchemeFixture::survivalDisplays; }

}  // namespace

// Static, and reset to zero by each fixture's constructor.
int SchemeFixture::survivalDisplays = 0;

SchemeFixture::SchemeFixture() : m_scoped(prompter), m_app(uitest::AppFixture::Of<CountingApp>()) {
  g_fixture = this;
  survivalDisplays = 0;
  model.SetModelName("Pumps");
}

SchemeFixture::~SchemeFixture() {
  // The views are closed first, while the model that holds them is still alive.
  model.CloseViews();
  CSchemeGeneral::SetSurvivalDisplayOpener(nullptr);
  g_fixture = nullptr;
}

// Marks the table and variables as set, sets the estimate as requested and adds default Covar
// entries. The returned reference points into the model and stays valid until another Stat call
// replaces it.
StatModel& SchemeFixture::Stat(unsigned char type, int covariates, bool estimated) {
  model.SetModelType(type);
  auto stat = std::make_unique<StatModel>();
  stat->tableSelected = 1;
  stat->variablesDefined = 1;
  stat->parametersEstimated = estimated ? 1 : 0;
  stat->covariateCount = covariates;
  stat->covariates.assign(static_cast<std::size_t>(covariates), Covar{});
  StatModel& result = *stat;
  model.SetStatModel(std::move(stat));
  return result;
}

OptModel& SchemeFixture::OptimizedPlainDecisionModel() {
  auto decision = std::make_unique<OptModelSW>();
  // Marked both built and optimised before the model takes ownership.
  SetBuilt(*decision, true, true);
  OptModel& result = *decision;
  model.SetOptModel(std::move(decision));
  return result;
}

void SchemeFixture::SetSurvivalDisplay(bool installed) {
  CSchemeGeneral::SetSurvivalDisplayOpener(installed ? &CountSurvivalDisplay : nullptr);
}

void SchemeFixture::FillSlots() {
  model.SetViewTemplate(TALVOModel::kDataPreparationScheme, SlotTemplate<DataPrep>());
  model.SetViewTemplate(TALVOModel::kWPHMScheme, SlotTemplate<Wphm>());
  model.SetViewTemplate(TALVOModel::kEstimationNoCovarScheme, SlotTemplate<NoCovar>());
  model.SetViewTemplate(TALVOModel::kTransitionScheme, SlotTemplate<Transition>());
  model.SetViewTemplate(TALVOModel::kDecisionScheme, SlotTemplate<Decision>());
  model.SetViewTemplate(TALVOModel::kDecisionNoCovarScheme, SlotTemplate<DecisionNoCovar>());
  model.SetViewTemplate(TALVOModel::kModellingCovarScheme, SlotTemplate<Modelling>());
}

std::vector<std::string> SchemeFixture::OpenedSlots() const {
  std::vector<std::string> names;
  for (ui::View* view : model.GetViews())
    if (auto* slot = dynamic_cast<SlotView*>(view)) names.push_back(slot->name);
  return names;
}

std::vector<draw::Recording::Call> Calls(const draw::Recording& recording, draw::Recording::Op op) {
  std::vector<draw::Recording::Call> calls;
  for (const auto& call : recording.Calls())
    if (call.op == op) calls.push_back(call);
  return calls;
}

std::vector<draw::Recording::Call> Calls(const draw::RecordingDC& dc, draw::Recording::Op op) {
  return Calls(dc.GetRecording(), op);
}

draw::Recording Paint(CSchemeGeneral& view) {
  draw::RecordingDC dc;
  view.OnDraw(&dc);
  return dc.TakeRecording();
}

std::string Text(const CSchemeGeneral* view, unsigned id) { return ui::GetDlgItemText(view->GetForm(), id); }

// A missing control counts as disabled instead of dereferencing null.
bool Enabled(const CSchemeGeneral* view, unsigned id) {
  const QWidget* control = view->GetDlgItem(id);
  return control && control->isEnabled();
}

}  // namespace scheme_testing
