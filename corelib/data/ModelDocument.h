#pragma once
// The model document as the layers below the windows see it: the database
// facade's current model and the owner of a statistical model.  The model
// document (TALVOModel, corelib/views) implements it.  The facade may own
// its current model (TLDataBase0::SetCurrentModel) and deletes it through
// this interface.

#include <memory>
#include <string>
#include <vector>

#include "corelib/data/ModelType.h"
#include "platform/serial/ArchiveException.h"

class BandStateModel;
class HyperIndex;
class TLDataBase0;
namespace serial {
class Object;
}

class ModelDocument {
 public:
  virtual ~ModelDocument() = default;

  // 1 to 6 (ModelType); 0 when none is selected.
  virtual unsigned char GetModelType() const = 0;
  virtual std::string GetModelName() const = 0;
  virtual std::string GetSubmodelName() const = 0;
  // The database facade of the model (not owned); null when none.
  virtual TLDataBase0* GetDataBase() const = 0;
  // Marks the document modified, so that it asks to be saved.
  virtual void SetModifiedFlag(bool modified = true) = 0;
  // The archive version of the statistical model (0 none, 1 or 2).
  virtual unsigned char GetStatModelVersion() const = 0;
  virtual void SetStatModelVersion(unsigned char version) = 0;
  // 1 while the Histories table does not follow the current events and
  // inspections; the Histories build sets 0.
  virtual void SetHistoriesOutdated(int outdated) = 0;
  // Saves the model with its own default flag.
  virtual void Save() = 0;
  // Whether the model has a decision model.
  virtual bool HasDecisionModel() const = 0;
  // The names of the statistical model's covariates in order; none
  // without a statistical model.
  virtual std::vector<std::string> GetCovariateNames() const = 0;
  // The band-state model of the decision model (BandStateModel.h), for
  // filling in the missing readings of a unit's last history; null unless
  // the model has a built proportional-hazards decision model whose
  // transition model has time intervals.  It reads the models of the
  // document, which must outlive it.
  virtual std::unique_ptr<BandStateModel> MakeBandStateModel() const = 0;

  // --- What the model store keeps in the model's row ---

  // The document as the archive stores it in ModelData.
  virtual const serial::Object& StoredObject() const = 0;
  // Each name setter retitles the document.
  virtual void SetModelName(const char* name) = 0;
  virtual void SetSubmodelName(const char* name, const char* description) = 0;
  virtual std::string GetSubmodelDescription() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual void SetDescription(const std::string& text) = 0;
  virtual std::string GetTimeUnit() const = 0;
  virtual void SetTimeUnit(const std::string& unit) = 0;
  virtual std::string GetCostUnit() const = 0;
  virtual void SetCostUnit(const std::string& unit) = 0;
  virtual void SetDBName(const char* name) = 0;
  virtual void SetDataBase(TLDataBase0* database) = 0;
  // Whether this submodel is the model's default; a new value marks the
  // document modified.
  virtual int GetDefault() const = 0;
  virtual void SetDefault(int isDefault) = 0;
  // A new type drops the decision model, and the statistical model unless
  // the type becomes 1; the same type changes nothing.
  virtual void SetModelTypePHM(unsigned char type) = 0;
  // Whether the statistical model exists and has its variables defined.
  virtual bool StatVariablesDefined() const = 0;
  // The decision model's inspection interval and costs; 0 (getters) or
  // nothing (setters) without a decision model.
  virtual double GetInspInterval() const = 0;
  virtual void SetInspInterval(double interval) = 0;
  virtual double GetFailureCost() const = 0;
  virtual void SetFailureCost(double cost) = 0;
  virtual double GetReplCost() const = 0;
  virtual void SetReplCost(double cost) = 0;
  // Whether the model works with covariates.
  virtual void SetCovariatesFlag(bool on) = 0;
  // Makes the decision for `unit` from its last history with the decision
  // model and writes it into the unit's row of Decisions.  False when no
  // decision was made (the decision layer has said why); a document that
  // makes no decisions makes none.
  virtual bool RecordUnitDecision(const std::string& unit) {
    static_cast<void>(unit);
    return false;
  }
  // The regular maintenance interval of the document's proportional-hazards
  // decision model; false (nothing set) without one.
  virtual bool GetDecisionMaintenanceInterval(double& interval) const {
    static_cast<void>(interval);
    return false;
  }
  // The maintenance state of that decision model; null without one.
  virtual const HyperIndex* GetDecisionMaintenanceState() const { return nullptr; }
};

// Raised while a model record loads when the record is refused after the
// user was told why (a record of another program or of an unknown
// version): the loader yields no model and shows nothing further.
class ModelRecordRefused : public serial::ArchiveException {
 public:
  explicit ModelRecordRefused(const std::string& detail)
      : serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, detail) {}
};
