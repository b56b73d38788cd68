/*
 * The base methods open and deliver nothing. FieldName and FieldType answer only for entries 1 to
 * NFields()-1 and return "" and 0 otherwise.
 */
#include "corelib/data/AInTable.h"

AInTable::~AInTable() = default;

int AInTable::Open(const Covar*, int) { return 0; }

void AInTable::Close() {}

int AInTable::ReadRecord(Progress&) { return 0; }

int AInTable::MoveBack(long) { return 0; }

std::string AInTable::FieldName(int i) const { return i >= 1 && i < NFields() ? m_fields[i].name : std::string(); }

int AInTable::FieldType(int i) const { return i >= 1 && i < NFields() ? m_fields[i].type : 0; }
