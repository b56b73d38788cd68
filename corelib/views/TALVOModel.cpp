#include "corelib/views/TALVOModel.h"

#include "corelib/stat/StatModel.h"

TALVOModel::TALVOModel() = default;

TALVOModel::~TALVOModel() = default;

void TALVOModel::SetSubmodelName(const char* name, const char* description) {
  m_submodelName = name;
  m_submodelDescription = description;
  SetTitle(GetModSubmodName());
}

std::string TALVOModel::GetModSubmodName() const {
  if (m_submodelName.empty() || m_submodelName == " ") return m_modelName;
  return m_modelName + " (" + m_submodelName + ")";
}

void TALVOModel::SetStatModel(std::unique_ptr<StatModel> model) {
  m_statModel = std::move(model);
  if (!m_statModel) return;
  m_statModel->SetParentTALVO(this);
  m_statModel->SetObserver(&m_estimationWindows);
}

void TALVOModel::SetDefault(int isDefault) {
  if (isDefault != m_default) SetModifiedFlag();
  m_default = isDefault;
}

void TALVOModel::SetModelTypePHM(unsigned char type) {
  if (type == m_modelType) return;
  m_modelType = type;
  if (type != 1) m_statModel.reset();
}
