#pragma once
// The replacement recommendation for one unit, made from the unit's last
// history (the last-history tables LH_Events and LH_Inspections) with the
// decision model of a model document: the history as points (age since the
// history began, value), the dates and ages the reports show, the covariate
// readings of the last row, the decision text and code (1 intervene
// immediately, 2 replace after a time, 3 don't intervene), the remaining
// time and the expected time to replacement, and the unit's status
// ("Failed", "Suspended" or "In operation").
//
// DecisionPHM decides with an OptModelPH (history values: the composite
// covariate), DecisionSW with an OptModelSW (two points of value 1; its
// "expected time" is the probability of failing before the optimal
// replacement age, +infinity when the unit is to be replaced at once).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DecisionDocument;
class OptModel;
class TLDataBase0;
namespace dao {
class Recordset;
}

class Decision {
 public:
  // The decision codes.
  enum Code : std::int32_t { kInterveneImmediately = 1, kReplaceAfter = 2, kDontIntervene = 3 };
  // The optional output of Create: the last point's age and (proportional
  // hazards) its joint band state, one byte per covariate.
  using AgeAndState = std::pair<double, std::vector<unsigned char>>;

  Decision() = default;
  Decision(const Decision& other);
  Decision& operator=(const Decision& other);
  virtual ~Decision() = default;

  // Makes the decision for unit `ident` of the document's model: builds
  // the last-history tables of history `historyNumber` (-1 the last one)
  // through the document, reads them under the optional SQL condition
  // `filter` (user text) and asks the decision model.  True when the
  // decision was made; false after a message.
  virtual bool Create(const std::string& ident, DecisionDocument& document, bool announce, int historyNumber,
                      bool secondFlag, const char* filter, AgeAndState* out) = 0;
  virtual double GetCompositCov() const = 0;

  const std::string& GetIdent() const { return m_ident; }
  std::int32_t GetHistoryNumber() const { return m_historyNumber; }
  TLDataBase0* GetTLDataBase() const { return m_database; }
  OptModel* GetOptModel() const { return m_model; }
  std::vector<double>& GetHistoryX() { return m_historyX; }
  std::vector<double>& GetHistoryY() { return m_historyY; }
  const std::vector<double>& GetHistoryX() const { return m_historyX; }
  const std::vector<double>& GetHistoryY() const { return m_historyY; }
  // The last history age (0 without points).
  double GetHistoryAge() const { return m_historyX.empty() ? 0 : m_historyX.back(); }
  const std::string& GetDecisionString() const { return m_text; }
  std::int32_t GetDecisionType() const { return m_code; }
  double GetUnitAge() const { return m_unitAge; }
  const std::string& GetSampleDate() const { return m_sampleDate; }
  const std::string& GetHistoryStarts() const { return m_historyStarts; }
  const std::string& GetLastEvent() const { return m_lastEvent; }
  double GetTimeRest() const { return m_timeRest; }
  double GetExpectedTime2Repl() const { return m_expected; }
  // The time to replace that the unit's row of Decisions records: 0 to
  // intervene immediately; the time the text states for "Replace after";
  // else the remaining time (with `remainingTime`) or the expected time to
  // replacement, none when the expected time is +infinity.
  std::optional<double> TimeToReplace(bool remainingTime) const;
  std::int32_t GetNumberOfInputCovar() const { return m_inputCount; }
  double GetInputCovarReadValue(int i) const { return m_readings.at(i); }
  // Throws std::invalid_argument for an index outside the names.
  const std::string& GetInputCovarName(int i) const;

 protected:
  // Fills the input covariate names from the data base's descriptions.
  void ReadInputCovariateNames();
  // Reads every input covariate of the current row into the readings.
  void ReadInputCovariates(dao::Recordset& rs);
  // The status from LH_Events (through `document`): the rows of the last
  // row's HN; false after a message.
  bool ReadStatus(DecisionDocument& document, const char* filter);

  std::string m_ident;
  std::int32_t m_historyNumber = 0;
  TLDataBase0* m_database = nullptr;
  OptModel* m_model = nullptr;
  std::vector<double> m_historyX, m_historyY;
  std::string m_text = "Unknown";
  std::int32_t m_code = 0;
  double m_unitAge = 0;
  std::string m_sampleDate, m_historyStarts, m_lastEvent;
  double m_timeRest = 0;
  double m_expected = 0;
  std::unique_ptr<std::vector<std::string>> m_inputNames;
  std::int32_t m_inputCount = -1;
  std::vector<double> m_readings;
};

class DecisionPHM : public Decision {
 public:
  // secondFlag: compute the expected time to replacement and the remaining
  // time; `out` receives the last point's age and band state.
  bool Create(const std::string& ident, DecisionDocument& document, bool announce, int historyNumber,
              bool wantTimes, const char* filter, AgeAndState* out) override;
  // The composite covariate at the last point.
  double GetCompositCov() const override { return m_historyY.empty() ? 0 : m_historyY.back(); }
  std::int32_t GetNIntRest() const { return m_wholeIntervals; }

 private:
  std::int32_t m_wholeIntervals = 0;
};

class DecisionSW : public Decision {
 public:
  // secondFlag: the covariate readings are wanted (read from
  // LH_Inspections); `out` receives the last point's age.
  bool Create(const std::string& ident, DecisionDocument& document, bool announce, int historyNumber,
              bool readings, const char* filter, AgeAndState* out) override;
  // The policy code (4 age, 8 block) as a number.
  double GetCompositCov() const override { return m_policy; }
  double GetCostRatio() const;
  double GetFailCost() const;
  double GetReplCost() const;
  unsigned char GetPolicy() const { return m_policy; }

 private:
  unsigned char m_policy = 0;
};
