#pragma once
// The model document as its decision model sees it: the model's names, its
// database, its decision model, and the last-history tables its database
// builds for a unit.  Bound to the decision model (OptModel::SetDocument)
// for as long as a decision or a comparison needs it.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corelib/decision/OptModel.h"
#include "platform/db/FieldInfo.h"
#include "platform/db/Variant.h"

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

// The document of a batch of decisions whose units' last histories were
// built together (TLDataBase0::CreateLastHistoryTablesOfUnits): the
// tables of a unit among `built` are there already; any other unit's are
// built alone, after which the tables hold that unit's only (Stale).  A
// held unit's decision reads its own rows of the tables: each table is
// read once, in the unit's order within each unit, and every unit is
// given its rows from memory.
class BatchDecisionDocument : public ModelDecisionDocument {
 public:
  BatchDecisionDocument(TALVOModel& model, bool inspections, const std::vector<std::string>& built);
  bool CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                               bool inspections) override;
  std::unique_ptr<dao::Recordset> OpenLastHistory(const std::string& ident, const char* table, const char* filter,
                                                  const char* order) override;
  // Whether the tables hold the last history of `ident`, built as its own
  // build with `inspections` makes it.
  bool Holds(const std::string& ident, bool inspections) const;
  bool Stale() const { return m_stale; }
  // A unit's name in lower case: units are told apart without regard to
  // case, as the database compares them.
  static std::string UnitKey(std::string unit);

 private:
  // The rows of one table in one order: their values row after row, and
  // the rows of each unit (UnitKey).
  struct HeldRows {
    std::vector<dao::FieldInfo> fields;
    std::vector<dao::Variant> values;
    std::unordered_map<std::string, std::vector<size_t>> units;
  };
  HeldRows ReadHeldRows(const char* table, const char* order) const;

  bool m_inspections;
  // The units held (UnitKey).
  std::unordered_set<std::string> m_built;
  bool m_stale = false;
  // By table and order, as they were first asked for.
  std::map<std::pair<std::string, std::string>, HeldRows> m_rows;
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
