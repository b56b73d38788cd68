#pragma once
// The model object bound to the open database: the class the program
// creates for every model.  It starts as a proportional-hazards model with
// complete data (type 2), keeps a plain pointer to its database facade,
// reads the model input tables into a new statistical model and stores
// itself in its row of table Models.

#include <memory>
#include <optional>
#include <string>

#include "corelib/decision/Decision.h"
#include "corelib/decision/OptModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/db/Statement.h"

class Vis2Report;
class DecisionsWriter;
namespace dao {
class Database;
class Recordset;
class Variant;
}  // namespace dao

class TALVOModelFromDao : public TALVOModel {
  DECLARE_SERIAL(TALVOModelFromDao)

 public:
  TALVOModelFromDao();

  // The database facade the model belongs to (the document's database).
  void SetTALVODBase(TLDataBase0* db) { SetDataBase(db); }
  TLDataBase0* GetTALVODBase() const { return GetDataBase(); }
  // The text of the extended input-variable script last saved; only kept.
  void SetExtInputData(const std::string& text) { m_extInputData = text; }
  const std::string& GetExtInputData() const { return m_extInputData; }

  // Stores the model in its row of Models, making this submodel the
  // model's default or not.  The modified flag is cleared when the model
  // was stored; a save that fails (after the data layer's message) leaves
  // it set, so the model still asks to be saved.
  void Save(int makeDefault) override;
  using TALVOModel::Save;
  // Deletes this submodel's row of Models; the model is then unmodified.
  void CancelSubmodel() override;
  // Reads the model input tables of the model type into a new statistical
  // model (dropping the statistical and decision models held before) and
  // updates the views.  1 when the statistical model was made; 0 after a
  // message, the model as it was.
  int ReadInputData() override;

  // The unit's decision written into Decisions without its reports: the
  // decision of the decision model's kind (policy 0: DecisionPHM, made
  // with announcing switched on; any other: DecisionSW) is made for `unit`
  // from history `historyNumber` (-1 its last), with the kind's switch
  // (`covariatesSwitch` or `weibullSwitch`: the times, or the readings),
  // and UpdateDecisionsTable writes it, a plain Weibull decision with its
  // remaining time.  False without a decision model, or when the decision
  // could not be made or written (after a message).
  bool WriteUnitDecision(const std::string& unit, int historyNumber, bool covariatesSwitch, bool weibullSwitch,
                         const char* integratedModel);
  // The same through `document`, which builds the unit's last-history
  // tables and gives the decision the unit's rows of them, written by
  // `writer`.
  bool WriteUnitDecision(const std::string& unit, DecisionDocument& document, int historyNumber,
                         bool covariatesSwitch, bool weibullSwitch, DecisionsWriter& writer);
  // Makes `decision` (of the decision model's kind) for `unit` from its
  // history `historyNumber` (-1 its last) with this model; see
  // Decision::Create.  False after the decision's message.
  bool MakeUnitDecision(Decision& decision, const std::string& unit, bool announce, int historyNumber,
                        bool kindSwitch, Decision::AgeAndState* ageAndState);
  // The unit's decision with its reports: the decision (the caller's,
  // else one of the decision model's kind) is made for `unit` from history
  // `historyNumber` (-1 its last) with the kind's switch, `ageAndState`
  // receiving the last age and band state; `graph` receives the policy
  // graph with the unit's history and `report` the decision page (titled
  // with the history number unless it is -1, its heading numbered with
  // `part` and `page`; `interval` the plain Weibull inspection interval),
  // and the unit's row of Decisions is written.  The caller owns both
  // reports.  With `tableOnly` only the row is written (WriteUnitDecision)
  // and the reports are left as they are.  False, with both reports null,
  // without a decision model or when the decision or its page could not be
  // made (the decision and the model say why).
  bool GetOptimumPolicyWithHistory(const std::string& unit, std::unique_ptr<Vis2Report>& graph,
                                   std::unique_ptr<Vis2Report>& report, int historyNumber, bool tableOnly,
                                   bool covariatesSwitch, bool weibullSwitch, const char* integratedModel,
                                   const OptModel::PagePair* part = nullptr, const OptModel::PagePair* page = nullptr,
                                   Decision::AgeAndState* ageAndState = nullptr, Decision* decision = nullptr,
                                   const double* interval = nullptr);
  // The decision from the unit's last history for the data layer
  // (MakeModelReportReady): with its times, and for a plain Weibull model
  // from the events alone.
  bool RecordUnitDecision(const std::string& unit) override {
    return WriteUnitDecision(unit, -1, true, false, nullptr);
  }
  // Replaces the unit's row of table Decisions for this model with the
  // decision's values: with `integratedModel` the row of that integrated
  // model (which needs the field IntegratedModelName), else the unit's
  // plain row.  The time to replace is the one the decision records
  // (Decision::TimeToReplace: 0 to intervene immediately, the time its
  // "Replace after" text states, else the remaining time with
  // `remainingTime` or the expected time to replacement), empty (Null)
  // when there is none.  The old row goes and the new one comes in one
  // transaction; a failure is shown and leaves the table as it was.  Without
  // a table Decisions nothing happens.  True when the row was written.
  bool UpdateDecisionsTable(const std::string& unit, const Decision& decision, bool remainingTime,
                            const char* integratedModel);
  // Writes the remaining useful life and its standard deviation into the
  // unit's rows of Decisions for this model (plain and integrated); the
  // unit's rows under other models keep theirs.  A failure is shown.
  void saveRULnStdDev(const std::string& unit, double rul, double stdDev);

 private:
  std::string m_extInputData;
};

// Writes units' rows of table Decisions for a model as
// TALVOModelFromDao::UpdateDecisionsTable writes them, reading the table's
// form once (a later change of the table's columns is not seen): for a
// batch of decisions.  The old rows go through one prepared statement when
// the table is the database's own, the new ones through one recordset.
class DecisionsWriter {
 public:
  // For the rows of `model`, of `integratedModel` when not null.
  DecisionsWriter(TALVOModelFromDao& model, const char* integratedModel);
  ~DecisionsWriter();
  DecisionsWriter(const DecisionsWriter&) = delete;
  DecisionsWriter& operator=(const DecisionsWriter&) = delete;
  // See TALVOModelFromDao::UpdateDecisionsTable.
  bool Write(const std::string& unit, const Decision& decision, bool remainingTime);

 private:
  TALVOModelFromDao& m_model;
  std::optional<std::string> m_integratedModel;
  // Null without a table Decisions.
  dao::Database* m_database = nullptr;
  bool m_integratedField = false;
  // Adds the unit's new row.
  void AddRow(const std::string& unit, const std::string& model, const Decision& decision,
              const dao::Variant& timeToReplace);
  // Deletes the row added last, if it can.
  void TakeOutRow();

  // In the database's own table: the unit's other rows (the row just
  // added left out), and the key of the row just added.
  dao::Statement m_delete, m_added;
  std::unique_ptr<dao::Recordset> m_adding;
};
