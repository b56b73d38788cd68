#include "corelib/views/TALVOModelFromDao.h"

#include <memory>

#include "corelib/data/DaoInTable.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/stat/StatModel.h"
#include "platform/sys/Prompter.h"

IMPLEMENT_SERIAL(TALVOModelFromDao, TALVOModel, 0)

namespace {

constexpr const char* kModelTable = "Models";

}  // namespace

TALVOModelFromDao::TALVOModelFromDao() {
  SetDBName("");
  SetModelTypePHM(kPHMComplete);
}

void TALVOModelFromDao::Save(int makeDefault) {
  TLDataBase0* db = GetTALVODBase();
  if (db != nullptr && !db->SaveTALVOModel(*this, kModelTable, makeDefault)) return;
  SetModifiedFlag(false);
}

void TALVOModelFromDao::CancelSubmodel() {
  if (TLDataBase0* db = GetTALVODBase()) db->CancelSubmodel(*this, kModelTable);
  SetModifiedFlag(false);
}

int TALVOModelFromDao::ReadInputData() {
  const unsigned char type = GetModelType();
  if (type < kSimpleWeibull || type > kPHMMarginal) {
    sys::MessageBox("Model type not selected yet", sys::MB_OK);
    return 0;
  }
  std::unique_ptr<DaoInTable> input;
  if (type != kSimpleWeibull) {
    const char* failure = type == kPHMComplete     ? "Can't open input data"
                          : type == kPHMIncomplete ? "Can't open input data (2)"
                                                   : "Can't open input data (3)";
    const ModelInputTables tables = *ModelInputTablesOf(type);
    input = std::make_unique<DaoInTable>(GetTALVODBase(), tables.inspections, tables.events);
    if (!input->Open(nullptr, 0)) {
      sys::MessageBox(failure, sys::MB_OK);
      return 0;
    }
  }
  SetCovariatesFlag(input && input->NFields() > 4);
  auto stat = std::make_unique<StatModel>();
  StatModel* made = stat.get();
  SetStatModel(std::move(stat));
  made->SetBinTable(std::move(input));
  UpdateAllViews(nullptr);
  return 1;
}
