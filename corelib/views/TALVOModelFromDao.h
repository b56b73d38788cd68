#pragma once
// The model object bound to the open database: the class the program
// creates for every model.  It starts as a proportional-hazards model with
// complete data (type 2) and keeps a plain pointer to its database facade.

#include <string>

#include "corelib/views/TALVOModel.h"

class TLDataBase0;

class TALVOModelFromDao : public TALVOModel {
 public:
  TALVOModelFromDao();

  // The database facade the model belongs to (not owned; null when none).
  void SetTALVODBase(TLDataBase0* db) { m_database = db; }
  TLDataBase0* GetTALVODBase() const { return m_database; }
  // The text of the extended input-variable script last saved; only kept.
  void SetExtInputData(const std::string& text) { m_extInputData = text; }
  const std::string& GetExtInputData() const { return m_extInputData; }

 private:
  TLDataBase0* m_database = nullptr;
  std::string m_extInputData;
};
