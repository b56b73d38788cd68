#pragma once
// The histories of the units of an integrated model under each of its
// models, merged per unit into numbered integrated histories that the
// analyst chooses for the integrated decision report.
//
// The histories of every incorporated model are gathered into the table
// Integrated_Histories (the fields of Histories plus Model).  An
// integrated history of a unit starts where one of its model histories
// starts (identical spans under two models count once) and ends where the
// unit's next one starts; the unit's last one ends with the latest of its
// last histories.  A chosen integrated history is then matched to the
// history of each model that contains its start.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct IntegratedModelItem;
class TLDataBase0;

// One history of one unit under one incorporated model.
struct IntegratedHistory {
  static constexpr std::int16_t kUnset = std::numeric_limits<std::int16_t>::min();
  std::string model, ident;
  int historyNumber = 0;  // HN
  bool last = false;      // the unit's last history under this model
  double startDate = 0;   // Date of the first row (OLE days)
  std::string startText, startEvent;
  double endDate = 0;  // Date of the last row
  std::string endText, endEvent;
  // The end date text of the integrated history this history is assigned
  // to; empty when unassigned.
  std::string reportEndText;
  std::int16_t integratedNumber = kUnset;

  bool Assigned() const { return !reportEndText.empty(); }
};

// One row of the history list.
struct HistoryChoice {
  size_t history = 0;  // index of the IntegratedHistory that opens it
  std::int16_t number = 0;  // within the unit, from 1
  bool latest = false;      // holds the unit's latest last history
  bool chosen = false;
  std::string startText, endText;
  double start = 0, end = 0;
};

class IntegratedHistoryList {
 public:
  static constexpr const char* kTable = "Integrated_Histories";

  std::vector<IntegratedHistory> histories;
  std::vector<HistoryChoice> choices;

  bool Empty() const { return histories.empty(); }
  void Clear() {
    histories.clear();
    choices.clear();
  }

  // Rebuilds Integrated_Histories from the histories of every model of
  // `item` (each loaded in turn, which rewires the database for it); a
  // model that cannot be loaded adds nothing, nor does one whose
  // histories can't be built (one message tells it: the database's when
  // the build found the file could not be written, else one that names
  // the model; Histories and Integrated_Histories stay as that model found
  // them).  A file that cannot be written (read-only, or written by another
  // connection) is told once before any model is loaded.  The current
  // model's Histories count as outdated afterwards.  False when no model
  // gave histories: the table then holds none of `item`'s.
  static bool BuildTable(TLDataBase0& db, const IntegratedModelItem& item);

  // Reads the histories of `units` from Integrated_Histories and makes the
  // choices (ReadHistories, then MakeChoices).  False when the table
  // cannot be read (after its message).
  bool Read(TLDataBase0& db, const std::vector<std::string>& units);
  // The histories from rows sorted by Ident, Model, HN, Date, WorkingAge,
  // Precedence.
  struct Row {
    std::string model, ident;
    int hn = 0;
    double date = 0;
    std::string dateText, event;
  };
  void ReadHistories(const std::vector<Row>& rows);
  // The choices of the histories read: one per distinct span of a unit,
  // sorted by unit and start, numbered, with their spans.  "There is a
  // problem in Integrated_Histories table" for a unit without a last
  // history (the list is still made).
  void MakeChoices();

  // "ident[number] (start to end)".
  static std::string RowText(const HistoryChoice& choice, const IntegratedHistory& history);
  std::string RowText(const HistoryChoice& choice) const { return RowText(choice, histories[choice.history]); }
  // Splits a row text at its last "[": the ident before it, the number
  // after it.  False when the text has no "[" followed by a number.
  static bool SplitRowText(std::string_view text, std::string& ident, int& number);
  // The choice of `ident` (without case) and `number`; null when none.
  HistoryChoice* FindChoice(std::string_view ident, int number);
  bool AnyChosen() const;

  // Assigns to every chosen integrated history the history of each model
  // of `models` (in order) that contains its start (copies when a history
  // serves two choices); then the histories that take part in the report
  // are those Assigned().  False when none is assigned.
  bool Assign(const std::vector<std::string>& models);
};
