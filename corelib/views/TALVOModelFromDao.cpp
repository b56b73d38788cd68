#include "corelib/views/TALVOModelFromDao.h"

TALVOModelFromDao::TALVOModelFromDao() {
  SetDBName("");
  SetModelType(2);
}
