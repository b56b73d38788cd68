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

BoundDecisionDocument::BoundDecisionDocument(TALVOModel& model)
    : m_document(model), m_decision(model.GetOptModel()), m_before(m_decision ? m_decision->GetDocument() : nullptr) {
  if (m_decision) m_decision->SetDocument(&m_document);
}

BoundDecisionDocument::~BoundDecisionDocument() {
  if (m_decision) m_decision->SetDocument(m_before);
}
