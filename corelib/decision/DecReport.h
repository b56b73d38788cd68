#pragma once
// One row of a multi-unit decision report: one unit under one decision
// model, for one part of its report (DecReport::ReportType).  The rows are
// made per unit and part, take their values from the decision model and
// their decision, get their drawings, are ordered and laid out on report
// pages (OptModel::PrepareDecReport).
//
// A unit's rows share its decision: every row holds it, and it lives as
// long as any of them.  The two tables of probability intervals belong to
// one row; moving a row moves them.  The drawings are not the row's: they
// go into the report pages.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corelib/decision/Decision.h"

class OptModel;
class Vis2Tools;

class DecReport {
 public:
  enum ReportType : std::int32_t {
    kDecision = 1,                 // the replacement decision (always present)
    kFailureRisk = 2,              // the failure risk
    kConditionalDistribution = 4,  // the conditional distribution function
    kConditionalDensity = 8,       // the conditional density (only with 4)
  };
  using TextTable = std::vector<std::vector<std::string>>;
  static constexpr std::int32_t kNoHistory = std::numeric_limits<std::int32_t>::min();
  static constexpr double kUnset = std::numeric_limits<double>::infinity();
  static constexpr std::int16_t kNoIntegratedHistory = std::numeric_limits<std::int16_t>::min();

  // A decision row (type 1) with a decision of its own: plain Weibull or
  // proportional hazards.
  DecReport(const char* integratedModel, const char* model, const char* submodel, const char* ident,
            bool calculateTime, bool plainWeibull);
  // A row of the given type sharing `decision` (may be null); the
  // objective is the decision's model's.
  DecReport(const char* integratedModel, const char* model, const char* submodel, const char* ident,
            bool calculateTime, ReportType type, bool plainWeibull, std::shared_ptr<Decision> decision);
  DecReport(DecReport&&) noexcept = default;
  DecReport& operator=(DecReport&&) noexcept = default;
  DecReport(const DecReport&) = delete;
  DecReport& operator=(const DecReport&) = delete;
  ~DecReport() = default;

  // Sets the plain-Weibull flag and, without a decision, makes one.
  void CreateDecisionObject(bool plainWeibull);
  // The row shares `decision` (the decision of the unit's decision row).
  void ShareDecision(std::shared_ptr<Decision> decision) { m_decision = std::move(decision); }
  bool IsThisReportType(ReportType type) const { return m_type == type; }
  bool IsThisIdent(const char* other) const { return other && ident == other; }
  // This row's unit ident sorts after the other's.
  bool operator<(const DecReport* other) const { return ident > other->ident; }
  // Ident, model, submodel ascending: this row first.
  bool GroupIdentModel(const DecReport* other) const;
  // Ident, integrated history number, model, submodel, unit history number.
  bool GroupIdentHistoryModel(const DecReport* other) const;
  // The same unit and history: the same integrated history number, or,
  // when this row has none, the same unit history number.
  bool SameIdentHistory(const DecReport& other) const;
  // Copies the decision model's values into the row.
  void GetOptModelValue(OptModel* model);

  // --- The row's values ---

  std::string integratedModel, model, submodel, ident;
  // The required report date (not owned); null when none.
  const char* requiredDate = nullptr;
  std::int32_t historyNumber = kNoHistory;
  std::int16_t integratedHistoryNumber = kNoIntegratedHistory;
  bool calculateTime = false;
  std::string timeUnit, costUnit;
  // +infinity until set.
  double beta = kUnset, C = kUnset, K = kUnset, CPO = kUnset, CFO = kUnset, inspectionInterval = kUnset,
         optimalAge = kUnset;
  // (interval length, probability of failing within it).
  std::vector<std::pair<double, double>> failureProbabilities;
  // The drawings of the row (not owned); null when none was made.
  Vis2Tools* firstDrawing = nullptr;
  Vis2Tools* secondDrawing = nullptr;
  bool plainWeibull = false;
  unsigned char objective = 0;
  // The probability intervals of the residual life; null when absent.
  std::unique_ptr<TextTable> equalTails, meanCentred;

  ReportType Type() const { return m_type; }
  const std::string& Ident() const { return ident; }
  Decision* GetDecision() const { return m_decision.get(); }
  const std::shared_ptr<Decision>& SharedDecision() const { return m_decision; }

 private:
  ReportType m_type = kDecision;
  std::shared_ptr<Decision> m_decision;
};

// The rows of one (unit, model) pair of a multi-unit decision report and
// the pages they take.  A plain model gives one row per selected part and
// one page per row; an integrated model one row per part for each of its
// models, laid out three rows (or one model's parts) to a page.  Counts
// are plain integers: a report has no page limit.
struct DecReportEntry {
  std::vector<DecReport> rows;
  int pages = 0;
  int lastPageRows = 0;

  // The number of parts per unit of a report-part mask: the decision, the
  // failure risk, the conditional distribution, and the conditional
  // density when asked together with the distribution.
  static int PartsPerUnit(int mask);
  // Pages and last-page rows of an integrated-model entry of its rows.
  void CountIntegratedPages(int mask);
  // Drops the rows of a failed unit at `current` (an index into rows) and
  // corrects the entry's and the report's page counts; the index of the
  // row to go on with (rows.size() when the entry's walk ends).
  size_t DropFailedRows(size_t current, int& totalPages, int mask);
};
