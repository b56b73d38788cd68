/*
 * Maps a model type to its input table names. Types 4 to 6 share the CMI tables, type 1 has no
 * inspection or staging table, and any other value, including 0, gives nullopt.
 */
#include "corelib/data/ModelType.h"

std::optional<ModelInputTables> ModelInputTablesOf(unsigned char type) {
  switch (type) {
    case kSimpleWeibull:
      return ModelInputTables{"C_Events", nullptr, nullptr};
    case kPHMComplete:
      return ModelInputTables{"C_Events", "C_Inspections", "_C_Inspections_"};
    case kPHMIncomplete:
      return ModelInputTables{"CM_Events", "CM_Inspections", "_CM_Inspections_"};
    case kPHMInterpolated:
    case kPHMCombined:
    case kPHMMarginal:
      return ModelInputTables{"CMI_Events", "CMI_Inspections", "_CMI_Inspections_"};
    default:
      return std::nullopt;
  }
}
