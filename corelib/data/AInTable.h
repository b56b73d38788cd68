#pragma once
// A sequential reader of a model's input data: a stream of uniform records,
// each an array of column descriptors (ATabField_tag) that hold the current
// record.  Entry 0 is the record type (a text of one letter: F failure end,
// S suspension end, s end written by the system, M a record of an "SM" row,
// I an ordinary record), 1 the working age, 2 the oil-change text, 3 the
// unit identifier, 4 on the covariate values.
//
// Invariant: NFields() is 0 unless the table is open; the text values of
// the descriptors point into buffers of the table and stay valid until it
// is closed or reopened.

#include <string>
#include <vector>

#include "corelib/data/ATabField_tag.h"

class Covar;
class Progress;

class AInTable {
 public:
  AInTable() = default;
  virtual ~AInTable();

  // Opens the table with the columns of `covariates` (null: every numeric
  // column) as entries 4 on; 1 opened, 0 failed.  The base opens nothing.
  virtual int Open(const Covar* covariates, int count);
  virtual void Close();
  // Errors met so far.
  virtual int NErrors() const { return m_errorCount; }
  // The last message of the table.
  virtual std::string Message() const { return m_message; }
  // Delivers the next record into the descriptors: 0 delivered, -1 no more
  // records, 1 an error (already shown).  The base delivers nothing.
  virtual int ReadRecord(Progress& progress);
  // Steps back over records already delivered (n <= 0) and delivers the
  // record |n| before the last one again: 1 done, 0 failed.
  virtual int MoveBack(long n);

  int NFields() const { return m_open ? m_fieldCount : 0; }
  int IsOpen() const { return m_open; }
  // Name and type of entry i for 1 <= i < NFields(); "" and 0 otherwise,
  // entry 0 included (operator[] reaches it).
  std::string FieldName(int i) const;
  int FieldType(int i) const;
  // Entry i with its current value.  Requires 0 <= i < NFields().
  ATabField_tag& operator[](int i) { return m_fields[i]; }
  const ATabField_tag& operator[](int i) const { return m_fields[i]; }

 protected:
  AInTable(const AInTable&) = default;
  AInTable& operator=(const AInTable&) = default;

  int m_open = 0;
  int m_fieldCount = 0;
  std::vector<ATabField_tag> m_fields;
  std::string m_message;
  int m_errorCount = 0;
};
