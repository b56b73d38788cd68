// The archive form of the statistical model, inside the model record of its
// document (little-endian; int32 4 bytes, double 8 bytes):
//   doubles  alphaExternal, eta, beta, alphaWorking, dBetaWorking, objective,
//            dEta, dAlphaWorking, dBetaExternal, meanHistoryLength
//   int32    tableSelected, variablesDefined, parametersEstimated,
//            bandsDefined, frequenciesComputed, covariateCount n,
//            failureCount, suspensionCount,
//            [esRecordCount, tmpEsRecordCount: version 2 only],
//            timeColumn, eventColumn, iterations, residualCount r
//   doubles  ksStatistic, ksPValue
//   r residual records of 40 bytes (none when r <= 0)
//   three square matrices: hessianExternal, hessianWorking, covariance
//   n covariates
//   byte     1 and the working table's path as a string, or 0
//   int32    shapeFixed
//   the transition model
// The version is the byte the document writes before this form (1 or 2).
//
// Loading checks what the model will rely on: counts against the bytes left
// (before anything is allocated from them), the matrices against the number
// of covariates, the covariates' bands against the limits of the band
// dialogs, and the transition model's matrices against the covariates'
// bands.  Damage raises serial::ArchiveException.
#include <span>
#include <string>

#include "corelib/data/BandLimits.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/stat/StatModel.h"
#include "platform/serial/Archive.h"

namespace {

// The smallest stored covariate: three int32, seven doubles, an empty name.
constexpr std::uint64_t kMinCovariateBytes = 3 * 4 + 7 * 8 + 1;

[[noreturn]] void Damaged(const std::string& what) {
  throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, "statistical model: " + what);
}

// Every matrix of the transition model spans the joint band states of the
// covariates: rows by the bands, columns by the bands or single (vectors).
void CheckTransitionShapes(TransitionModel& model, const std::vector<Covar>& covariates) {
  std::vector<char> bands, ones(covariates.size(), 1);
  for (const Covar& c : covariates) bands.push_back(static_cast<char>(c.NBands()));
  const TransitionModel::Matrices* sequences[] = {&model.transitionCounts, &model.visits,  &model.rateCounts,
                                                  &model.exposure,         &model.empiricalProbabilities,
                                                  &model.rates,            &model.groupedRates};
  const auto check = [&](const TransitionModel::Matrices& sequence) {
    for (const HyperMatrix::Ptr& m : sequence) {
      if (!m) continue;
      if (m->Levels() != covariates.size() || m->RowSizes() != bands ||
          (m->ColSizes() != bands && m->ColSizes() != ones))
        Damaged("transition matrices do not fit the covariate bands");
    }
  };
  for (const TransitionModel::Matrices* s : sequences) check(*s);
  for (const TransitionModel::Matrices& s : model.optional) check(s);
}

// The decision model walks every joint band state of the covariates: a
// record beyond what the band dialogs accept is refused before that.
void CheckBandLimits(const std::vector<Covar>& covariates) {
  long states = 1;
  for (const Covar& c : covariates) {
    if (c.NBands() > kMaxCovariateBands)
      Damaged(c.Name() + " has " + std::to_string(c.NBands()) + " bands, more than " +
              std::to_string(kMaxCovariateBands));
    if (c.NBands() > 0) states *= c.NBands();
    if (states > kMaxJointBandStates)
      Damaged("the covariates' bands make more than " + std::to_string(kMaxJointBandStates) + " joint states");
  }
}

}  // namespace

void StatModel::Save() {
  if (parent) parent->Save();
}

void StatModel::Serialize(serial::Archive& ar, unsigned char version) {
  if (ar.IsStoring()) {
    const bool tableOpen = workingTable && workingTable->IsOpen();
    if (tableOpen) {
      esRecordCount = static_cast<std::int32_t>(workingTable->GetnES());
      tmpEsRecordCount = static_cast<std::int32_t>(workingTable->GetnTmpES());
    }
    const std::int32_t r = residualCount > 0 ? residualCount : 0;
    if (static_cast<std::size_t>(r) > residuals.size()) Damaged("fewer residuals than counted");
    if (covariates.size() < static_cast<std::size_t>(covariateCount > 0 ? covariateCount : 0))
      Damaged("fewer covariates than counted");
    ar << alphaExternal << eta << beta << alphaWorking << dBetaWorking << objective << dEta << dAlphaWorking
       << dBetaExternal << meanHistoryLength;
    ar << tableSelected << variablesDefined << parametersEstimated << bandsDefined << frequenciesComputed
       << covariateCount << failureCount << suspensionCount;
    if (version > 1) ar << esRecordCount << tmpEsRecordCount;
    ar << timeColumn << eventColumn << iterations << residualCount << ksStatistic << ksPValue;
    ar.Write(residuals.data(), static_cast<std::size_t>(r) * sizeof(ResidualRecord));
    hessianExternal.Serialize(ar);
    hessianWorking.Serialize(ar);
    covariance.Serialize(ar);
    for (std::int32_t k = 0; k < covariateCount; ++k) covariates[k].Serialize(ar);
    if (tableOpen)
      ar << std::uint8_t{1} << workingTable->FileName();
    else
      ar << std::uint8_t{0};
    ar << shapeFixed;
    transitionModel.Serialize(ar);
  } else {
    Clear();
    ar >> alphaExternal >> eta >> beta >> alphaWorking >> dBetaWorking >> objective >> dEta >> dAlphaWorking >>
        dBetaExternal >> meanHistoryLength;
    ar >> tableSelected >> variablesDefined >> parametersEstimated >> bandsDefined >> frequenciesComputed >>
        covariateCount >> failureCount >> suspensionCount;
    if (version > 1) ar >> esRecordCount >> tmpEsRecordCount;
    ar >> timeColumn >> eventColumn >> iterations >> residualCount >> ksStatistic >> ksPValue;
    // Counts are bounded by the bytes left before anything is computed
    // from them.
    if (covariateCount < 0) Damaged(std::to_string(covariateCount) + " covariates");
    ar.RequireBytes(static_cast<std::uint64_t>(covariateCount), kMinCovariateBytes);
    if (residualCount > 0) {
      ar.RequireBytes(static_cast<std::uint64_t>(residualCount), sizeof(ResidualRecord));
      residuals.resize(static_cast<std::size_t>(residualCount));
      ar.Read(residuals.data(), residuals.size() * sizeof(ResidualRecord));
      residualCapacity = residualCount;
    }
    // The matrices hold the intercept and the shape before the covariates.
    const int dimension = covariateCount + 2;
    for (SquareMatrix* m : {&hessianExternal, &hessianWorking, &covariance}) {
      m->Serialize(ar);
      if (variablesDefined && m->Size() != 0 && m->Size() != dimension)
        Damaged("a matrix of size " + std::to_string(m->Size()) + " for " + std::to_string(covariateCount) +
                " covariates");
    }
    // An indefinite second-derivative matrix left a covariance of NaNs.
    covarianceValid = parametersEstimated && covariance.Size() == dimension && covariance.IsFinite();
    covariates.assign(static_cast<std::size_t>(covariateCount), Covar{});
    for (Covar& c : covariates) c.Serialize(ar);
    CheckBandLimits(covariates);
    std::uint8_t tableMark = 0;
    ar >> tableMark;
    if (tableMark == 1) ar.ReadString();  // the working table is built again when needed
    ar >> shapeFixed;
    transitionModel.Serialize(ar);
    CheckTransitionShapes(transitionModel, covariates);
  }
  transitionModel.SetCovariates(covariates.data(), covariateCount);
  changed = 0;
}
