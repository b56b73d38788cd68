#pragma once
// The cost analysis of an integrated model: the replacement-policy
// parameters and the cost analysis (a row of CostAnalysis) of every
// incorporated model, and the figures of the unit that is subject to all
// of them at once.  Each model i replaces the unit at the rate
// r_i = 1 / ETBR_i; the rates add up, and the integrated figures are the
// rate-weighted combinations:
//
//   R    = sum r_i                       ETBR = 1 / R
//   P    = sum ACP_i                     F    = sum ACF_i,   cost = P + F
//   s    = (100 / R) sum PerPR_i r_i     (per cent of replacements that are preventive)
//   CPR  = sum PerPR_i CPR_i r_i / sum PerPR_i r_i
//   CFR  = (100 / R) sum PerFR_i CFR_i r_i / (100 - s)
//
// A figure that cannot be defined (no model found, every replacement
// preventive, a figure of a model undefined) is not finite and prints
// "N/A".

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct IntegratedModelItem;
class TLDataBase0;
class Vis2Tools;

// One incorporated model's parameters (Models) and cost analysis
// (CostAnalysis); the shares are fractions of 1.  A figure of CostAnalysis
// left empty (undefined) is NaN.
struct ModelCostAnalysis {
  std::string model, submodel;
  std::string costUnit, timeUnit;
  double CPR = 0;  // ReplacementCost
  double CFR = 0;  // ReplacementCost + FailureCost
  double inspectionInterval = 0;
  // The minimal preventive replacement age; -1 (age policy) and -2 (block
  // policy) when a plain Weibull unit is replaced at failure only.
  double minPrevTime = 0;
  double maintIntvl = 0;  // 0 or less: none
  double AC = 0, ACP = 0, PerACP = 0, ACF = 0, PerACF = 0, PerPR = 0, PerFR = 0, ETBR = 0;
};

struct IntegratedCostFigures {
  double rate = 0;  // R
  double ETBR = 0;
  double preventiveCost = 0, failureCost = 0, cost = 0;
  double preventiveCostShare = 0, failureCostShare = 0;              // per cent of the cost
  double preventiveReplacements = 0, failureReplacements = 0;        // per cent of the replacements
  double CPR = 0, CFR = 0;

  static IntegratedCostFigures Of(std::span<const ModelCostAnalysis> models);
};

// The fonts sizes of the report (the dialog's report font sizes).
struct IntegratedReportSizes {
  int projectTitle = 180, reportTitle = 140, unit = 120, parameters = 120, table = 100;
};

// Reads the parameters and the cost analysis of every model of `item`, in
// its order; a pair that Models or CostAnalysis does not hold gives
// nullopt after the message "Record with Model='%s' and Submodel='%s' does
// not exist in Models or CostAnalysis table".
std::vector<std::optional<ModelCostAnalysis>> ReadIntegratedCostAnalyses(TLDataBase0& db,
                                                                         const IntegratedModelItem& item);

// The report page " Integrated Model Cost Analysis" of `item` with its
// models' rows (a missing model's rows stay empty) and the integrated
// figures over the models found.
std::unique_ptr<Vis2Tools> IntegratedCostReport(const IntegratedModelItem& item,
                                                std::span<const std::optional<ModelCostAnalysis>> rows,
                                                const IntegratedReportSizes& sizes = {});

// A figure as "%lg", "N/A" when it is not finite.
std::string IntegratedNumber(double value);
// The minimal preventive replacement age: a number, or what the plain
// Weibull sentinels -1 and -2 mean.
std::string MinimalReplacementAgeText(double minPrevTime);
