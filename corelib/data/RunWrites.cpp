#include "RunWrites.h"

#include <exception>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/sys/Prompter.h"

RunWrites::~RunWrites() {
  try {
    Keep();
  } catch (const std::exception& e) {
    sys::MessageBox(e.what());
  }
}

void RunWrites::BeforeUnit(const std::string& model) {
  const ModelDocument* loaded = m_db.Model();
  if (loaded == nullptr || loaded->GetModelName() != model || !m_db.GetInspectionsAttached().empty()) Keep();
}

void RunWrites::Begin() {
  if (m_writes || !m_db.GetInspectionsAttached().empty()) return;
  try {
    m_writes.emplace(*m_db.GetDaoDatabase());
  } catch (const std::exception&) {
    // Each unit's writes then commit on their own, and report their own
    // failures, as without a run.
  }
}

void RunWrites::Keep() {
  if (!m_writes) return;
  try {
    m_writes->Commit();
  } catch (...) {
    m_writes.reset();
    throw;
  }
  m_writes.reset();
}
