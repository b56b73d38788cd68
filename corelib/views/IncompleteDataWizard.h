#pragma once
// The wizard "Select Variables For Incomplete Record" of an incomplete-data
// model (model type 3) and what follows it: the estimation of the model
// and its decision model.
//
// Page 1 (CPage1ModVar) chooses the covariates and the shape option and
// defines the model's variables when the user moves on; page 2
// (CPage2Groups) sets the covariates' bands and groups; page 3
// (CPage3TimeInt) the time intervals of the transition model and the
// regular maintenance with its state.  Cancel (the wizard's or a page's)
// puts back everything the pages changed: the model's variables, bands,
// band maker and transition model, the document's submodel name, comment,
// covariate flag and modified flag, and the regular maintenance of the
// document's decision model.  Choosing no covariate ends the wizard at
// page 1 and the opening view estimates the model in its ordinary way.

#include <memory>
#include <string>

#include "platform/ui/PropertySheet.h"

class CPage1ModVar;
class CPage2Groups;
class CPage3TimeInt;
class ModelDocument;
class OptModelPH;
class OrdinaryEstimation;
class StatModel;
class TALVOModel;

class IncompleteDataWizard {
 public:
  // The result codes of page 3.
  enum Result { kNothing = 0, kFinished = 1, kNoCovariates = 2 };
  static constexpr const char* kCaption = "Select Variables For Incomplete Record";

  explicit IncompleteDataWizard(StatModel& model);
  ~IncompleteDataWizard();
  IncompleteDataWizard(const IncompleteDataWizard&) = delete;
  IncompleteDataWizard& operator=(const IncompleteDataWizard&) = delete;

  // Prepares the working table, runs the wizard and acts on its result:
  // 1 when the estimation ended with usable estimates (or after the
  // ordinary estimation of `view`, which may be null), else 0.
  int Run(OrdinaryEstimation* view);

  StatModel& Model() const { return m_model; }
  ModelDocument* Document() const;
  // The document's proportional-hazards decision model, or null.
  OptModelPH* DecisionModel() const;
  ui::PropertySheet& Sheet() { return m_sheet; }
  CPage1ModVar& Page1() { return *m_page1; }
  CPage2Groups& Page2() { return *m_page2; }
  CPage3TimeInt& Page3() { return *m_page3; }

 private:
  struct Kept;
  // The estimation after Finish (the pages' choices).
  int Estimate();
  void ShowEstimationReport(TALVOModel& document);
  void Restore();

  StatModel& m_model;
  ui::PropertySheet m_sheet{kCaption};
  std::unique_ptr<CPage1ModVar> m_page1;
  std::unique_ptr<CPage2Groups> m_page2;
  std::unique_ptr<CPage3TimeInt> m_page3;
  std::unique_ptr<Kept> m_kept;
};
