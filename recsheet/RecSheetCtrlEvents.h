#pragma once
// The notifications of the grid control to its host.  A host derives from
// this class, overrides what it handles and installs itself with
// RecSheetCtrl::SetEventSink.  Row numbers are absolute positions in the
// rows of the statement, from 0; -1 is the new-row line (or no row).
// Column numbers count from 0.
//
// A handler that goes first leaves its controls: a host whose handler part
// is destroyed before its windows (a dialog's members go before its
// controls) is never called during the rest of its destruction.

#include <cstdint>
#include <string>
#include <vector>

class RecSheetCtrl;

class RecSheetCtrlEvents {
 public:
  RecSheetCtrlEvents() = default;
  RecSheetCtrlEvents(const RecSheetCtrlEvents&) = delete;
  RecSheetCtrlEvents& operator=(const RecSheetCtrlEvents&) = delete;
  virtual ~RecSheetCtrlEvents();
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

 private:
  friend class RecSheetCtrl;
  // The controls that report to this handler.
  std::vector<RecSheetCtrl*> m_controls;
};
