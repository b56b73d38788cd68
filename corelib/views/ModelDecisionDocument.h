#pragma once
// The model document as its decision model sees it: the model's names, its
// database, its decision model, and the last-history tables its database
// builds for a unit.  Bound to the decision model (OptModel::SetDocument)
// for as long as a decision or a comparison needs it.

#include "corelib/decision/OptModel.h"

class TALVOModel;

class ModelDecisionDocument : public DecisionDocument {
 public:
  explicit ModelDecisionDocument(TALVOModel& model) : m_model(model) {}
  TLDataBase0* GetDataBase() const override;
  std::string GetModelName() const override;
  std::string GetSubmodelName() const override;
  OptModel* GetOptModel() const override;
  void Save() override;
  bool CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                               bool inspections) override;

 private:
  TALVOModel& m_model;
};

// Binds a ModelDecisionDocument of `model` to its decision model while it
// lives, and gives the decision model back its former document after.
class BoundDecisionDocument {
 public:
  explicit BoundDecisionDocument(TALVOModel& model);
  ~BoundDecisionDocument();
  BoundDecisionDocument(const BoundDecisionDocument&) = delete;
  BoundDecisionDocument& operator=(const BoundDecisionDocument&) = delete;

 private:
  ModelDecisionDocument m_document;
  OptModel* m_decision;
  DecisionDocument* m_before;
};
