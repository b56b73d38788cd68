/*
 * Gathers the histories of several models into one table and turns them into numbered spans per
 * unit. BuildTable loads each model, builds its Histories, and copies the rows, tagged with the
 * model's name, into kTable. Read takes the rows of some units; ReadHistories groups them into
 * histories, and MakeChoices derives one numbered span per distinct history of each unit. RowText
 * shows a span as text, and SplitRowText with FindChoice finds it again. Assign then gives each
 * chosen span the histories of each named model that cover its start.
 */
#include "corelib/data/IntegratedHistories.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "common/ExceptionReport.h"
#include "corelib/data/IntegratedModels.h"
#include "corelib/data/ModelDocument.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Database.h"
#include "platform/db/Quote.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"

namespace {

// A Null or empty field reads as "" here, and as 0 in Number.
std::string Text(dao::Recordset& rs, const char* field) {
  const dao::Variant value = rs.GetFieldValue(field);
  return value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
}

double Number(dao::Recordset& rs, const char* field) {
  const dao::Variant value = rs.GetFieldValue(field);
  return value.IsNull() || value.IsEmpty() ? 0.0 : value.AsDouble();
}

void TellNoHistories(const IncorporatedModel& pair, const std::string& reason) {
  std::string text = sys::strprintf("The histories of model %s (%s) can't be built from Events and Inspections, so %s "
                                    "holds none of them.",
                                    pair.model.c_str(), pair.submodel.c_str(), IntegratedHistoryList::kTable);
  if (!reason.empty()) text += "\n" + reason;
  sys::MessageBox(text, sys::MB_OK | sys::MB_ICONSTOP);
}

enum class Added { kYes, kNoHistories, kTold };

// Builds Histories for the model loaded last and adds its rows, marked
// with the model's name, to Integrated_Histories (made anew when `first`),
// all in one transaction: whatever fails leaves both tables as they were.
// Database errors reach the caller.
Added AddModelHistories(TLDataBase0& facade, const IncorporatedModel& pair, bool first) {
  dao::Database& db = *facade.GetDaoDatabase();
  const std::string table = dao::BracketName(IntegratedHistoryList::kTable);
  TableBuildTransaction build(db);
  bool inspections = true;
  // A database that cannot be written (read-only, locked) has been said so.
  bool shown = false;
  // When the Histories build fails, `build` is not committed, so nothing of this model is kept.
  if (!facade.CreateHistoryTable(inspections, true, &shown)) return shown ? Added::kTold : Added::kNoHistories;
  // The first model that gets in replaces the table with a copy of Histories and checks for a text
  // column Model; later models append their rows.
  if (first) {
    // Each of these tells why it failed.
    if (!facade.DeleteTable(IntegratedHistoryList::kTable) ||
        !facade.Clone("SELECT * FROM Histories", IntegratedHistoryList::kTable, false))
      return Added::kTold;
    dao::TableDef definition(db);
    definition.Open(IntegratedHistoryList::kTable);
    if (!TLDataBase0::CheckFieldExist(definition, "Model", dao::dbText, false)) return Added::kTold;
  } else {
    db.Execute("INSERT INTO " + table + " SELECT * FROM Histories");
  }
  // Only the rows just added have no Model, so earlier models' rows keep their names.
  db.Execute("UPDATE " + table + " SET Model = " + dao::QuoteValue(pair.model) + " WHERE Model IS NULL");
  build.Commit();
  return Added::kYes;
}

}  // namespace

bool IntegratedHistoryList::BuildTable(TLDataBase0& facade, const IntegratedModelItem& item) {
  // A file that cannot be written is told once, before a model is loaded:
  // each load and each build would tell it again.
  try {
    facade.GetDaoDatabase()->CheckWritable();
  } catch (const std::exception& e) {
    sys::MessageBox(sys::strprintf("The histories of %s can't be built, so %s is left as it was.\n%s",
                                   item.name.c_str(), kTable, ErrorText(e, 512).c_str()),
                    sys::MB_OK | sys::MB_ICONSTOP);
    return false;
  }
  // `first` stays true until a model's rows are in, so a failed first model leaves the next one to
  // recreate the table; the result is true only when at least one model got in.
  bool first = true;
  for (const IncorporatedModel& pair : item.models) {
    try {
      const std::unique_ptr<ModelDocument> model =
          facade.LoadTALVOModel(pair.model.c_str(), pair.submodel.c_str(), "Models", 0, false);
      if (!model) continue;  // the loader has said why
      switch (AddModelHistories(facade, pair, first)) {
        case Added::kYes:
          first = false;
          break;
        // Only this case has no message of its own, so it is told here.
        case Added::kNoHistories:
          TellNoHistories(pair, "");
          break;
        case Added::kTold:
          break;
      }
    } catch (const std::exception& e) {
      TellNoHistories(pair, ErrorText(e, 512));
    }
  }
  // Histories now holds another model's histories, not the current model's.
  if (ModelDocument* current = facade.Model()) current->SetHistoriesOutdated(1);
  return !first;
}

bool IntegratedHistoryList::Read(TLDataBase0& facade, const std::vector<std::string>& units) {
  Clear();
  // An empty list leaves the list cleared and counts as success.
  if (units.empty()) return true;
  std::string sql = std::string("SELECT * FROM ") + kTable + " WHERE Ident IN (";
  for (size_t i = 0; i < units.size(); ++i) sql += (i ? "," : "") + dao::QuoteValue(units[i]);
  // This order puts each unit's models together, and each model's rows in HN and date order;
  // ReadHistories groups neighbouring rows on that basis.
  sql += ") ORDER BY Ident, Model, HN, Date, WorkingAge, Precedence";
  std::vector<Row> rows;
  try {
    const auto rs = facade.GetDaoDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      Row row;
      row.model = Text(*rs, "Model");
      row.ident = Text(*rs, "Ident");
      // HN is truncated to int; Date is kept both as a number for comparing and as text for
      // display.
      row.hn = static_cast<int>(Number(*rs, "HN"));
      row.date = Number(*rs, "Date");
      row.dateText = Text(*rs, "Date");
      row.event = Text(*rs, "Event");
      rows.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    // A read failure is shown and leaves the list cleared.
    sys::MessageBox(e.what());
    return false;
  }
  ReadHistories(rows);
  MakeChoices();
  return true;
}

void IntegratedHistoryList::ReadHistories(const std::vector<Row>& rows) {
  histories.clear();
  // Example: rows of A under m1 with HN 1 and 2, and of A under m2 with HN 1, give three
  // histories; m1's HN 2 and m2's HN 1 are marked last, as the final history of their unit and
  // model.
  for (size_t i = 0; i < rows.size();) {
    const Row& head = rows[i];
    if (!histories.empty()) {
      IntegratedHistory& previous = histories.back();
      if (!integrated::SameText(previous.ident, head.ident) || !integrated::SameText(previous.model, head.model))
        previous.last = true;
    }
    IntegratedHistory history;
    history.model = head.model;
    history.ident = head.ident;
    history.historyNumber = head.hn;
    history.startDate = head.date;
    history.startText = head.dateText;
    history.startEvent = head.event;
    size_t end = i;
    // A row joins the history while its HN, model and unit match the head row's; the history's
    // start comes from its first row and its end from its last.
    while (end + 1 < rows.size() && rows[end + 1].hn == head.hn && integrated::SameText(rows[end + 1].model, head.model) &&
           integrated::SameText(rows[end + 1].ident, head.ident))
      ++end;
    history.endDate = rows[end].date;
    history.endText = rows[end].dateText;
    history.endEvent = rows[end].event;
    histories.push_back(std::move(history));
    i = end + 1;
  }
  if (!histories.empty()) histories.back().last = true;
}

void IntegratedHistoryList::MakeChoices() {
  choices.clear();
  for (size_t h = 0; h < histories.size(); ++h) {
    const IntegratedHistory& history = histories[h];
    // A history with the same unit and the same start and end texts as a kept history of another
    // model is dropped, so a span that several models share gives one choice.
    const bool duplicate = std::any_of(choices.begin(), choices.end(), [&](const HistoryChoice& kept) {
      const IntegratedHistory& other = histories[kept.history];
      return !integrated::SameText(other.model, history.model) && integrated::SameText(other.ident, history.ident) &&
             other.startText == history.startText && other.endText == history.endText;
    });
    if (duplicate) continue;
    HistoryChoice choice;
    choice.history = h;
    choice.number = IntegratedHistory::kUnset;
    choice.start = history.startDate;
    choice.startText = history.startText;
    choices.push_back(std::move(choice));
  }
  const auto unitOf = [this](const HistoryChoice& c) -> const std::string& { return histories[c.history].ident; };
  // stable_sort keeps read order among choices with the same unit and start.
  std::stable_sort(choices.begin(), choices.end(), [&](const HistoryChoice& a, const HistoryChoice& b) {
    if (integrated::LessText(unitOf(a), unitOf(b))) return true;
    if (integrated::LessText(unitOf(b), unitOf(a))) return false;
    return a.start < b.start;
  });

  for (size_t first = 0; first < choices.size();) {
    size_t end = first;
    while (end < choices.size() && integrated::SameText(unitOf(choices[end]), unitOf(choices[first]))) ++end;
    // The unit's latest last history: the greatest end (the last of equals).
    HistoryChoice* latest = nullptr;
    for (size_t c = first; c < end; ++c) {
      const IntegratedHistory& h = histories[choices[c].history];
      // The negated "<" test lets a later choice win a tie of end dates.
      if (h.last && (latest == nullptr || !(h.endDate < histories[latest->history].endDate))) latest = &choices[c];
    }
    // A unit without a last history gets the message, and its final choice then ends where its own
    // history ends.
    if (latest)
      latest->latest = true;
    else
      sys::MessageBox("There is a problem in Integrated_Histories table");
    for (size_t c = first; c < end; ++c) {
      HistoryChoice& choice = choices[c];
      // Numbers run from 1 within each unit, in start order. Example: choices of A starting at 1,
      // 5 and 9 are numbered 1 to 3 and span 1–5, 5–9, and 9 to the end of the latest history.
      choice.number = static_cast<std::int16_t>(c - first + 1);
      if (c + 1 < end) {
        choice.end = choices[c + 1].start;
        choice.endText = choices[c + 1].startText;
      } else {
        const IntegratedHistory& closing = histories[(latest ? *latest : choice).history];
        choice.end = closing.endDate;
        choice.endText = closing.endText;
      }
    }
    first = end;
  }
}

std::string IntegratedHistoryList::RowText(const HistoryChoice& choice, const IntegratedHistory& history) {
  // Example: choice 2 of unit A reads "A[2] (start to end)" with the choice's date texts;
  // SplitRowText reads it back.
  return history.ident + "[" + std::to_string(choice.number) + "] (" + choice.startText + " to " + choice.endText + ")";
}

bool IntegratedHistoryList::SplitRowText(std::string_view text, std::string& ident, int& number) {
  // The last '[' is searched for, so a unit name holding '[' still splits; text after the number
  // is ignored. Example: "A[2] (x to y)" gives "A" and 2.
  const size_t bracket = text.rfind('[');
  if (bracket == std::string_view::npos) return false;
  const char* begin = text.data() + bracket + 1;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || ptr == begin) return false;
  ident = std::string(text.substr(0, bracket));
  return true;
}

HistoryChoice* IntegratedHistoryList::FindChoice(std::string_view ident, int number) {
  for (HistoryChoice& choice : choices)
    if (choice.number == number && integrated::SameText(histories[choice.history].ident, ident)) return &choice;
  return nullptr;
}

bool IntegratedHistoryList::AnyChosen() const {
  return std::any_of(choices.begin(), choices.end(), [](const HistoryChoice& c) { return c.chosen; });
}

bool IntegratedHistoryList::Assign(const std::vector<std::string>& models) {
  // Copies are collected apart and appended only at the end, so `read` limits the search to the
  // histories read from the table, and references into `histories` stay valid during the loops.
  std::vector<IntegratedHistory> copies;
  const size_t read = histories.size();
  // Gives history h to choice c, or a copy when it serves another one already.
  const auto give = [&](size_t h, const HistoryChoice& c) {
    IntegratedHistory* target = &histories[h];
    // A history already given to an earlier choice is copied, so one history can serve several
    // choices, each with its own number and end text.
    if (target->Assigned()) target = &copies.emplace_back(histories[h]);
    target->reportEndText = c.endText;
    target->integratedNumber = c.number;
  };
  for (const HistoryChoice& choice : choices) {
    if (!choice.chosen) continue;
    const std::string& unit = histories[choice.history].ident;
    for (const std::string& model : models) {
      bool any = false;
      size_t before = read, firstOfUnit = read;
      for (size_t h = 0; h < read; ++h) {
        const IntegratedHistory& history = histories[h];
        if (!integrated::SameText(history.model, model) || !integrated::SameText(history.ident, unit)) continue;
        if (firstOfUnit == read) firstOfUnit = h;
        if (history.startDate < choice.start) before = h;
        // A history covers the choice when it starts on or before the choice's start and either is
        // the last of its unit and model or ends after that start; every such history is given.
        if (history.startDate <= choice.start && (history.last || history.endDate > choice.start)) {
          give(h, choice);
          any = true;
        }
      }
      if (any) continue;
      // When none covers the start, the last history in read order that starts before the choice
      // is given; failing that, the unit's first history under that model. A model without the
      // unit gives nothing.
      if (before != read)
        give(before, choice);
      else if (firstOfUnit != read)
        give(firstOfUnit, choice);
    }
  }
  histories.insert(histories.end(), copies.begin(), copies.end());
  // The result tells whether any history, read or copied, ended up assigned.
  return std::any_of(histories.begin(), histories.end(), [](const IntegratedHistory& h) { return h.Assigned(); });
}
