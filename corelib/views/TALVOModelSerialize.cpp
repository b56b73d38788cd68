// The model record: the model document's own fields in the archive that the
// data layer keeps in ModelData (behind the field header and the class
// record of TALVOModelFromDao).  In order:
//   byte   marker 'O' ('N' from the first version: read the same way)
//   texts  project title, model name, description, time unit, cost unit
//   byte   model type; byte covariates flag (0 or 1)
//   byte   statistical-model version (0 none, else 1 or 2), then the
//          statistical model's form of that version
//   byte   decision-model version (0 none: the record ends), then the
//          decision model's form, which begins with its policy byte (the
//          kind that chooses the class) and ends with its class's tail.
// The submodel name and description, the default flag and the database
// file name are not part of it: the row and the open database hold them.
//
// Loading reads into new statistical and decision models and changes the
// document only once the whole record has been read, so a damaged record
// leaves the document as it was.

#include <memory>
#include <string>

#include "corelib/data/ModelDocument.h"
#include "corelib/decision/OptModelPH.h"
#include "corelib/decision/OptModelSW.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/serial/Archive.h"
#include "platform/sys/Prompter.h"

IMPLEMENT_SERIAL(TALVOModel, serial::Object, 0)

namespace {

constexpr char kCurrentMarker = 'O';
constexpr char kFirstVersionMarker = 'N';
constexpr unsigned char kNewestStatVersion = 2;

constexpr const char* kOlderModelWarning =
    "The downloading CBM model was built by TALVO\nversion 1.0 or earlier. You might have some problems\nor an "
    "incorrect calculation if you run this model.\n\nIT IS STRONGLY RECOMMENDED TO REBUILD\nTHE MODEL. The "
    "current version of TALVO can\nsignificantly improve your old model.\n\nThe model will be saved in the new "
    "version format\neither after rebuilding or switching to another model.";
constexpr const char* kNotAModelFile =
    "Input file is not an TALVO file, or\nversion of the file is obsolete.\n\nThe current version of TALVO\ncannot "
    "work with this file.\n";
constexpr const char* kUnknownStatVersion = "Input file is not an TALVO file,\nor version of the file is obsolete.";

// A version as it is stored: 1 for the versions below 2.
unsigned char StoredVersion(unsigned char version) { return version < 2 ? 1 : version; }

}  // namespace

std::unique_ptr<OptModel> TALVOModel::MakeDecisionModel(unsigned char version, unsigned char kind) {
  if (version >= 3) {
    if (kind == PHM_POLICY) return std::make_unique<OptModelPH>(version);
    auto model = std::make_unique<OptModelSW>(version);
    model->SetAgeBasedPolicy(static_cast<AGE_BASED_POLICY>(kind));
    return model;
  }
  // Records of the first versions kept 1 (and 0) for the age policy, and a
  // policy that is not a multiple of 4 for the proportional-hazards model.
  // The age policy is set as such, so that the model is written again as a
  // plain Weibull model and not as kind 0, the proportional-hazards one.
  if (kind == 1 || kind % 4 == 0) {
    auto model = std::make_unique<OptModelSW>(version);
    model->SetAgeBasedPolicy(kind == 1 || kind == 0 ? AGE_REPLACEMENT : static_cast<AGE_BASED_POLICY>(kind));
    return model;
  }
  return std::make_unique<OptModelPH>(version);
}

void TALVOModel::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << kCurrentMarker << projectTitle << m_modelName << description << timeUnit << costUnit;
    ar << m_modelType << static_cast<unsigned char>(m_covariates ? 1 : 0);
    if (m_statModel) {
      const unsigned char version = StoredVersion(m_statModelVersion);
      ar << version;
      m_statModel->Serialize(ar, version);
    } else {
      ar << std::uint8_t{0};
    }
    if (m_optModel) {
      ar << StoredVersion(m_optModel->GetVersion());
      m_optModel->Serialize(ar);
    } else {
      ar << std::uint8_t{0};
    }
    return;
  }

  char marker = 0;
  ar >> marker;
  if (marker == kFirstVersionMarker) {
    sys::MessageBox(kOlderModelWarning, sys::MB_OK | sys::MB_ICONWARNING);
  } else if (marker != kCurrentMarker) {
    sys::MessageBox(kNotAModelFile, sys::MB_OK | sys::MB_ICONWARNING);
    throw ModelRecordRefused("not a model record");
  }
  std::string title, name, text, time, cost;
  unsigned char type = 0, covariates = 0, statVersion = 0;
  ar >> title >> name >> text >> time >> cost >> type >> covariates >> statVersion;
  if (statVersion > kNewestStatVersion) {
    sys::MessageBox(kUnknownStatVersion, sys::MB_OK | sys::MB_ICONWARNING);
    throw ModelRecordRefused("statistical model of version " + std::to_string(statVersion));
  }
  std::unique_ptr<StatModel> stat;
  if (statVersion != 0) {
    stat = std::make_unique<StatModel>();
    stat->Serialize(ar, statVersion);
  }
  std::unique_ptr<OptModel> decision;
  unsigned char decisionVersion = 0;
  ar >> decisionVersion;
  if (decisionVersion != 0) {
    unsigned char kind = 0;
    ar >> kind;
    decision = MakeDecisionModel(decisionVersion, kind);
    decision->SetStatModel(stat.get());
    decision->SetTexts(title.c_str(), name.c_str(), text.c_str(), time.c_str());
    decision->Serialize(ar);
    // A decision model is never kept without the statistical model it
    // belongs to; the writer never stores one.
    if (!stat) decision.reset();
  }

  // The whole record has been read: it becomes the document's.
  projectTitle = std::move(title);
  m_modelName = std::move(name);
  description = std::move(text);
  timeUnit = std::move(time);
  costUnit = std::move(cost);
  m_modelType = type;
  m_covariates = covariates != 0 ? 1 : 0;
  m_statModelVersion = statVersion;
  SetStatModel(std::move(stat));  // drops the decision model held before
  m_optModel = std::move(decision);
  SetTitle(GetModSubmodName());
}

bool TALVOModel::StatVariablesDefined() const { return m_statModel && m_statModel->VariablesDefined(); }
