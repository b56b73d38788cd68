#include "corelib/views/ModelDecisionDocument.h"

#include "corelib/data/TLDataBase0.h"
#include "corelib/views/TALVOModel.h"

TLDataBase0* ModelDecisionDocument::GetDataBase() const { return m_model.GetDataBase(); }
std::string ModelDecisionDocument::GetModelName() const { return m_model.GetModelName(); }
std::string ModelDecisionDocument::GetSubmodelName() const { return m_model.GetSubmodelName(); }
OptModel* ModelDecisionDocument::GetOptModel() const { return m_model.GetOptModel(); }
void ModelDecisionDocument::Save() { m_model.Save(); }

bool ModelDecisionDocument::CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                                                    bool inspections) {
  TLDataBase0* db = GetDataBase();
  return db != nullptr &&
         db->CreateLastHistoryTables(GetModelName(), GetSubmodelName(), ident, announce, historyNumber, inspections) != 0;
}

std::string BatchDecisionDocument::UnitKey(std::string unit) {
  for (char& c : unit)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return unit;
}

BatchDecisionDocument::BatchDecisionDocument(TALVOModel& model, bool inspections,
                                             const std::vector<std::string>& built)
    : ModelDecisionDocument(model), m_inspections(inspections) {
  for (const std::string& unit : built) m_built.insert(UnitKey(unit));
}

bool BatchDecisionDocument::Holds(const std::string& ident, bool inspections) const {
  return !m_stale && inspections == m_inspections && m_built.contains(UnitKey(ident));
}

bool BatchDecisionDocument::CreateLastHistoryTables(const std::string& ident, bool announce, int historyNumber,
                                                    bool inspections) {
  if (historyNumber == -1 && Holds(ident, inspections)) return true;
  const bool built = ModelDecisionDocument::CreateLastHistoryTables(ident, announce, historyNumber, inspections);
  if (built) m_stale = true;
  return built;
}

BoundDecisionDocument::BoundDecisionDocument(TALVOModel& model)
    : m_document(model), m_decision(model.GetOptModel()), m_before(m_decision ? m_decision->GetDocument() : nullptr) {
  if (m_decision) m_decision->SetDocument(&m_document);
}

BoundDecisionDocument::~BoundDecisionDocument() {
  if (m_decision) m_decision->SetDocument(m_before);
}
