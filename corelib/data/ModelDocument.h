#pragma once
// The model document as the layers below the windows see it: the database
// facade's current model and the owner of a statistical model.  The model
// document (TALVOModel, corelib/views) implements it.  The facade may own
// its current model (TLDataBase0::SetCurrentModel) and deletes it through
// this interface.

#include <string>
#include <vector>

#include "corelib/data/ModelType.h"

class TLDataBase0;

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
};
