#pragma once
// The model object bound to the open database: the class the program
// creates for every model.  It starts as a proportional-hazards model with
// complete data (type 2) and keeps a plain pointer to its database facade.

#include <string>

#include "corelib/views/TALVOModel.h"

class TALVOModelFromDao : public TALVOModel {
 public:
  TALVOModelFromDao();

  // The database facade the model belongs to (the document's database).
  void SetTALVODBase(TLDataBase0* db) { SetDataBase(db); }
  TLDataBase0* GetTALVODBase() const { return GetDataBase(); }
  // The text of the extended input-variable script last saved; only kept.
  void SetExtInputData(const std::string& text) { m_extInputData = text; }
  const std::string& GetExtInputData() const { return m_extInputData; }

 private:
  std::string m_extInputData;
};
