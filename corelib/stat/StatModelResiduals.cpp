// Cox-generalised residuals and the Kolmogorov-Smirnov goodness-of-fit test.
//
// The residual of a history is the cumulative hazard the fitted model gives
// it from its first to its last record.  Under the model the residuals of
// failure-ended histories are a unit exponential sample and those of
// suspended ones are censored values of it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/PostToFirstView.h"
#include "corelib/data/RegisteredMessages.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/VectorState.h"
#include "corelib/data/WorkingRecords.h"
#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

const char* TypeText(int type) { return type == kRecordFailure ? "EF" : type == kRecordSuspension ? "ES" : "UN"; }

// The variance-stabilised transform 1 - (2/pi) asin(exp(-x/2)).
double VarStab(double x) { return 1 - 2 / M_PI * std::asin(std::exp(-x / 2)); }

}  // namespace

bool StatModel::Residuals() {
  if (!workingTable && !CheckBinTable()) return false;
  if (!tableSelected || !variablesDefined || !parametersEstimated) return false;
  if (!residualTableName.empty()) return true;
  StartResiduals();
  if (covariateCount > 0 && parent && parent->GetModelType() == kPHMIncomplete) {
    if (!OpenBandStateTable() || !CalculateResidualsMD()) return false;
  } else {
    CalculateResiduals();
  }
  SortResiduals();
  ExpectedResiduals();
  if (parent && parent->GetDataBase()) WriteResidualsTable(*parent->GetDataBase()->GetDaoDatabase());
  return true;
}

// A model loaded from the database has no band-state working table: it is
// written again with the maintenance state of the document's decision model.
bool StatModel::OpenBandStateTable() {
  if (!bandStateTable) {
    const HyperIndex* maintenance = parent->GetDecisionMaintenanceState();
    TLDataBase0* database = parent->GetDataBase();
    if (!maintenance || !database || !Normalize(1)) return false;
    unsigned steps = 0;
    const double delta = GetTimeDelta(steps);
    bandStateTable = std::make_unique<BinaryTable>(*workingTable);
    bandStateTable->CreateMD(database, "CM_Inspections", "CM_Events", delta, steps, covariates.data(), covariateCount,
                             maintenance);
  }
  if (bandStateTable->IsOpen() || bandStateTable->Open(bandStateTable->FileName())) return true;
  sys::MessageBox(sys::strprintf("Can't open the file named %s.", bandStateTable->FileName().c_str()), sys::MB_OK);
  return false;
}

void StatModel::WriteResidualsTable(dao::Database& db) {
  const std::string model = parent->GetModelName(), submodel = parent->GetSubmodelName();
  for (int c = 1;; ++c) {
    residualTableName = sys::strprintf("Residuals: %s(%s) #%d", model.c_str(), submodel.c_str(), c);
    try {
      db.GetTableDefInfo(residualTableName);
    } catch (const std::exception&) {
      break;  // any failure of the look-up counts as a free name
    }
  }
  dao::TableDef table(db);
  table.Create(residualTableName);
  table.CreateField("History", dao::dbLong);
  table.CreateField("Type", dao::dbText, 2);
  for (const char* name : {"Residual", "Expectation", "Transformed Resid", "Transformed Expect", "VarStab Resid",
                           "VarStab Expect"})
    table.CreateField(name, dao::dbDouble);
  table.CreateField("Order by Resid", dao::dbInteger);
  dao::IndexInfo index;
  index.name = "PrimIndex";
  index.fields = {{"History", false}};
  table.CreateIndex(index);
  table.Append();

  std::unique_ptr<dao::Recordset> rows = db.OpenRecordset(residualTableName, dao::dbOpenTable);
  for (int i = 0; i < residualCount; ++i) {
    const ResidualRecord& r = residuals[i];
    rows->AddNew();
    rows->SetFieldValue("History", dao::Variant(r.history + 1));
    rows->SetFieldValue("Type", dao::Variant(TypeText(r.type)));
    rows->SetFieldValue("Residual", dao::Variant(r.residual));
    rows->SetFieldValue("Expectation", dao::Variant(r.expectation));
    rows->SetFieldValue("Transformed Resid", dao::Variant(1 - std::exp(-r.residual)));
    rows->SetFieldValue("Transformed Expect", dao::Variant(1 - std::exp(-r.expectation)));
    rows->SetFieldValue("VarStab Resid", dao::Variant(VarStab(r.residual)));
    rows->SetFieldValue("VarStab Expect", dao::Variant(VarStab(r.expectation)));
    rows->SetFieldValue("Order by Resid", dao::Variant(i + 1));
    rows->Update();
  }
  rows->Close();
  PostToFirstView(UpdateTablesMessage());
}

void StatModel::CalculateResiduals() {
  if (!workingTable->IsOpen() && !workingTable->Open()) return;
  const int n = covariateCount;
  std::vector<int> columns(n);
  std::vector<double> gamma(n);
  for (int k = 0; k < n; ++k) {
    columns[k] = covariates[k].column;
    gamma[k] = covariates[k].gamma;
  }
  WorkingRecords records;
  records.Load(*workingTable, timeColumn, eventColumn, columns);
  ClearUpperVectorState();
  const std::vector<std::int32_t>& codes = records.Codes();
  const std::vector<double>& times = records.Times();
  std::vector<const double*> values(n);
  for (int k = 0; k < n; ++k) values[k] = records.Values(k).data();
  const double scale = std::pow(eta, beta);

  bool start = true;
  double S = 0, t0 = 0, pPrevious = 0;
  int previousCode = 0;
  const auto finish = [&] {
    if (S > 0) AddResidual(S / scale + (previousCode == kRecordSuspension ? 1 : 0), previousCode);
  };
  for (std::size_t r = 0; r < records.Size(); ++r) {
    const double t = times[r];
    const int code = codes[r];
    if (code == kRecordNoInterval && start) continue;
    if (start) {
      finish();
      S = 0;
      start = false;
      t0 = t;
      pPrevious = 0;
    } else {
      // A code-10 record closes an ordinary interval, as in the likelihood.
      // The previous record of the history is r - 1: no record inside a
      // history is passed over.
      double x = 0;
      for (int k = 0; k < n; ++k) x += gamma[k] * (values[k][r - 1] + values[k][r]) / 2;
      x = std::min(x, 100.0);
      const double P = t - t0 > 0 ? std::pow(t - t0, beta) : 0.0;
      S += std::exp(x) * (P - pPrevious);
      pPrevious = P;
    }
    if (EndsHistory(code)) start = true;
    previousCode = code;
  }
  finish();
}

void StatModel::StartResiduals() {
  residualCount = 0;
  if (residualCapacity == 0) {
    residualCapacity = 10;
    residuals.assign(residualCapacity, ResidualRecord{});
  }
}

void StatModel::AddResidual(double r, int type) {
  if (residualCount >= residualCapacity) {
    residualCapacity += 10;
    residuals.resize(residualCapacity, ResidualRecord{});
  }
  ResidualRecord& record = residuals[residualCount];
  record = ResidualRecord{};
  record.residual = r;
  record.type = type;
  record.history = residualCount;
  ++residualCount;
}

void StatModel::SortResiduals() {
  for (int i = 0; i < residualCount; ++i) {
    int smallest = i;
    for (int j = i + 1; j < residualCount; ++j)
      if (residuals[j].residual < residuals[smallest].residual) smallest = j;
    std::swap(residuals[i], residuals[smallest]);
  }
}

// E_i = sum_{k=0..i} 1/(n-k): the expected i-th order statistic of n unit
// exponential variables.
void StatModel::ExpectedResiduals() {
  double expectation = 0;
  for (int i = 0; i < residualCount; ++i) {
    expectation += 1.0 / (residualCount - i);
    ResidualRecord& r = residuals[i];
    r.expectation = expectation;
    r.transformedExpectation = 1 - std::exp(-expectation);
    r.transformedResidual = 1 - std::exp(-r.residual);
  }
}

// D = max |exp(v) S(v) - 1| / (1 + V) over the residuals v, with S the
// Kaplan-Meier survival of the residuals and V = n sum 1/(r(r-1)) over the
// failures so far (r at risk): the relative deviation of the estimated
// survival from the model's exp(-v), scaled by its variance.
double StatModel::KSTest() {
  const int n = residualCount;
  if (n == 0) return 0;
  std::vector<std::pair<double, int>> pairs(n);
  for (int i = 0; i < n; ++i) {
    const ResidualRecord& r = residuals[i];
    pairs[i] = {r.type == kRecordSuspension ? r.residual - 1 : r.residual, r.type};
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (pairs[j].first < pairs[i].first) std::swap(pairs[i], pairs[j]);

  double S = 1, V = 0, D = 0;
  for (int j = 0; j < n; ++j) {
    double nextS = S, nextV = V;
    if (pairs[j].second == kRecordFailure && j < n - 1) {
      const double atRisk = n - j;
      nextS = S * (1 - 1 / atRisk);
      nextV = V + n / (atRisk * (atRisk - 1));
    }
    const double f = std::exp(pairs[j].first);
    D = std::max(D, std::fabs(f * S - 1) / (1 + V));
    if (j < n - 1) D = std::max(D, std::fabs(f * nextS - 1) / (1 + nextV));
    S = nextS;
    V = nextV;
  }
  ksStatistic = D;
  ksPValue = 1 - KSTestF(n, D);
  return ksPValue;
}

// 1 - 2 sum_k (-1)^(k-1) exp(-2 k^2 lambda^2), lambda = (sqrt(n) + 0.12 +
// 0.11/sqrt(n)) d.
double StatModel::KSTestF(long n, double d) {
  const double rootN = std::sqrt(static_cast<double>(n));
  const double lambda = (rootN + 0.12 + 0.11 / rootN) * d;
  if (lambda < 0.22) return 0;
  const double c = lambda * lambda;
  double sum = 0;
  if (std::exp(-2 * c) > 1e-8) {
    sum = std::exp(-2 * c) - std::exp(-8 * c);
    if (!(std::exp(-8 * c) / sum < 1e-8)) {
      for (long k = 3;; k += 2) {
        const double subtracted = std::exp(-2.0 * (k + 1) * (k + 1) * c);
        sum += std::exp(-2.0 * k * k * c) - subtracted;
        if (subtracted / sum < 1e-8) break;
      }
    }
  }
  return std::clamp(1 - 2 * sum, 0.0, 1.0);
}

double StatModel::ZTest() {
  const int n = residualCount;
  if (n < 2) return 0;
  const int m = n - 1;
  double sum = 0;
  for (int i = 0; i < m; ++i) sum += residuals[i].residual / residuals[m].residual;
  const double z = (sum - m / 2.0) / std::sqrt(m / 2.0);
  const double x = static_cast<float>(z * z / 2);
  if (x > 0.5 + 10 * std::sqrt(0.5)) return 0;
  double result = 0, gln = 0;
  if (x < 1.5) {
    GammaSeries(result, 0.5, x, gln);
    return static_cast<float>(1 - result);
  }
  GammaContinuedFraction(result, 0.5, x, gln);
  return result;
}

// P(D_n < k/n) exactly: n!/n^n (H^n)_kk with H_ij = 1/(i-j+1)! for
// i - j + 1 >= 0; the factors e keep the numbers in range.
double StatModel::KSTestP(long k, long n) {
  double c = 1;
  for (long i = 1; i <= n; ++i) c *= i * std::exp(1.0) / n;
  return KSTestV(k, n, k) * c;
}

double StatModel::KSTestV(long i, long n, long k) {
  const long size = 2 * k;
  std::vector<double> A(size + 1, 0.0), B(size + 1, 0.0), inverseFactorial(size + 2, 1.0);
  for (long m = 1; m <= size + 1; ++m) inverseFactorial[m] = inverseFactorial[m - 1] / m;
  if (k >= 1) A[k] = 1;
  for (long step = 0; step < n; ++step) {
    for (long r = 1; r < size; ++r) {
      double sum = 0;
      for (long m = 0; m <= r; ++m) sum += A[r + 1 - m] * inverseFactorial[m];
      B[r] = sum / std::exp(1.0);
    }
    B[size] = 0;
    std::swap(A, B);
  }
  return i >= 1 && i <= size ? A[i] : 0;
}
