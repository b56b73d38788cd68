#pragma once
// Support of the scheme-view tests: an application whose pre-translation
// counts "TALVO DIALOG ACTIVE", a model to open schemes on with the model
// states the enable rules read, views of the other scheme slots that only
// say which slot opened, and the recording of a scheme's paint.
#include <memory>
#include <string>
#include <vector>

#include "corelib/views/TALVOModelFromDao.h"
#include "platform/draw/Recording.h"
#include "platform/draw/RecordingDC.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/testing/AppFixture.h"

class CSchemeGeneral;
class QWidget;

namespace scheme_testing {

// A model that counts its saves (and stores itself when it has a database).
class CountingModel : public TALVOModelFromDao {
 public:
  using TALVOModelFromDao::Save;
  void Save(int makeDefault) override {
    ++saves;
    TALVOModelFromDao::Save(makeDefault);
  }
  int saves = 0;
};

class SchemeFixture {
 public:
  SchemeFixture();
  ~SchemeFixture();

  // Opens a view of class V on the model (through the overview slot) and
  // returns it; null when it could not be made.
  template <class V>
  V* Open();
  // The model's last view as V (null when it is another class).
  template <class V>
  V* Last() const {
    return model.GetViews().empty() ? nullptr : dynamic_cast<V*>(model.GetViews().back());
  }

  // A statistical model of the type with `covariates` covariates and a
  // selected table and defined variables; estimated or not.
  StatModel& Stat(unsigned char type, int covariates, bool estimated);
  // A plain Weibull decision model, built and optimised.
  OptModel& OptimizedPlainDecisionModel();
  // Installs (or removes) an opener of the survival display that counts
  // its calls in survivalDisplays.
  void SetSurvivalDisplay(bool installed);
  // Fills the slots of the schemes that the procedure buttons open with
  // views that only name their slot; OpenedSlots lists them in the order
  // they opened.
  void FillSlots();
  std::vector<std::string> OpenedSlots() const;

  sys::ScriptedPrompter prompter;
  int dialogActivePosts = 0;
  static int survivalDisplays;

 private:
  sys::ScopedPrompter m_scoped;
  uitest::AppFixture m_app;

 public:
  CountingModel model;
};

// The calls of one kind that a paint recorded.
std::vector<draw::Recording::Call> Calls(const draw::Recording& recording, draw::Recording::Op op);
std::vector<draw::Recording::Call> Calls(const draw::RecordingDC& dc, draw::Recording::Op op);
// Paints the view on a recording context (and so runs its enable pass).
draw::Recording Paint(CSchemeGeneral& view);
std::string Text(const CSchemeGeneral* view, unsigned id);
bool Enabled(const CSchemeGeneral* view, unsigned id);

template <class V>
V* SchemeFixture::Open() {
  model.SetViewTemplate(TALVOModel::kOverviewScheme, ui::DocTemplate::Make<ui::Document, ui::ChildFrame, V>(129));
  model.OnGetGeneralScheme();
  return Last<V>();
}

}  // namespace scheme_testing
