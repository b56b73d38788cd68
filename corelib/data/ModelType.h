#pragma once
// The model type of a model document (one byte in the stored model) and
// the model input tables that each type reads.

#include <array>
#include <optional>

enum ModelType : unsigned char {
  kModelTypeNone = 0,    // not selected yet
  kSimpleWeibull = 1,    // plain Weibull model of the events
  kPHMComplete = 2,      // proportional hazards, complete covariate data
  kPHMIncomplete = 3,    // proportional hazards, incomplete covariate data
  kPHMInterpolated = 4,  // proportional hazards, interpolated inspections
  kPHMCombined = 5,      // the interpolated model over merged attached inspection tables
  kPHMMarginal = 6,      // the interpolated model of the marginal tables
};

// The types whose inspection tables are interpolated: 4 to 6.
inline bool IsInterpolatedModelType(unsigned char type) { return type >= kPHMInterpolated && type <= kPHMMarginal; }

struct ModelInputTables {
  const char* events;
  // Null when the type reads the events alone (a simple Weibull model).
  const char* inspections;
  // Where the inspection table is built before the output variables are
  // added to it; null with `inspections`.
  const char* staging;
};

// The model input tables of types 1 to 6: 1 "C_Events" alone, 2 "C_Events"
// and "C_Inspections", 3 "CM_Events" and "CM_Inspections", 4 to 6
// "CMI_Events" and "CMI_Inspections"; nothing for any other type.
std::optional<ModelInputTables> ModelInputTablesOf(unsigned char type);

// The model input tables of every type, which a model load deletes.
inline constexpr std::array<const char*, 6> kAllModelInputTables = {
    "C_Inspections", "C_Events", "CM_Inspections", "CM_Events", "CMI_Inspections", "CMI_Events"};
