#pragma once
// The notifications of the grid control to its host.  A host derives from
// this class, overrides what it handles and installs itself with
// RecSheetCtrl::SetEventSink.  Row numbers are absolute positions in the
// rows of the statement, from 0; -1 is the new-row line (or no row).
// Column numbers count from 0.

#include <cstdint>
#include <string>

class RecSheetCtrlEvents {
 public:
  virtual ~RecSheetCtrlEvents() = default;
  // The current row changed (not while a statement is being loaded).
  virtual void RowChanged(std::int32_t /*oldRow*/, std::int32_t /*newRow*/) {}
  // The grid's current column changed (not while a statement is being loaded).
  virtual void ColChanged(std::int16_t /*oldCol*/, std::int16_t /*newCol*/) {}
  // A column heading was clicked.
  virtual void HeadClicked(std::int16_t /*newIndex*/) {}
  // A row was written to the database.
  virtual void DataUpdated() {}
  // A statement could not be loaded: the database error's text and number.
  virtual void Error(const std::string& /*errMess*/, std::int32_t /*errNumber*/) {}
};
