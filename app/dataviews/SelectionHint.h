#pragma once
// The selection that the data views of the modelling document pass to one
// another: a sender fills one on its stack and hands its address to the
// document's UpdateAllViews as the integer hint (with no hint object).  The
// texts belong to the sender and live only while that call runs.  A
// receiver ignores a zero hint and any record that does not carry the tag.

#include <cstdint>
#include <limits>

struct SelectionHint {
  static constexpr std::int16_t kTag = -5951;
  static constexpr std::int32_t kNoEntry = std::numeric_limits<std::int32_t>::min();
  static constexpr double kNoAge = std::numeric_limits<double>::infinity();

  // The covariate whose graph point was clicked; null otherwise.
  const char* covariate = nullptr;
  const char* unit = nullptr;
  // The date of the selected record as the sender read it; null for none.
  const char* date = nullptr;
  const char* event = nullptr;
  // +infinity: none.
  double workingAge = kNoAge;
  // The selected entry of a by-history unit list; kNoEntry: none.
  std::int32_t entry = kNoEntry;
  std::int16_t tag = kTag;

  void Init() { *this = SelectionHint(); }
  bool HasAge() const { return workingAge != kNoAge; }
  bool HasEntry() const { return entry != kNoEntry; }

  std::intptr_t AsHint() const { return reinterpret_cast<std::intptr_t>(this); }
  // The record an integer hint points at; null for a zero hint or a record
  // without the tag.
  static const SelectionHint* From(std::intptr_t hint) {
    const auto* record = reinterpret_cast<const SelectionHint*>(hint);
    return record != nullptr && record->tag == kTag ? record : nullptr;
  }
};
