#pragma once
// Integrated models: several models of one equipment, each a model and
// submodel of Models with a decision model and a cost analysis, joined
// into one replacement decision.  The modelling database keeps them in
// IntegratedModels (one row per incorporated pair), the decision database
// in DecIntegratedModels; neither table is made here.
//
// The models that can be incorporated are named base name + "_CMOD_" +
// suffix (made by the marginal-analysis data selection); every model of
// one integrated model shares the base name, which ends with "_CMOD_".
//
// IntegratedModelList is the list that the Integrating Models dialog
// edits: loaded once, changed in memory, written back only by
// WriteBack().  Names always reach SQL as quoted values.  Each integrated
// model's rows are replaced in one transaction, so a failed statement
// leaves its earlier rows whole.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

class ModelDocument;
class TLDataBase0;

enum IntegratedModelState : unsigned char {
  kIntegratedNew = 0,      // made by the procedure New, not yet written
  kIntegratedStored = 1,   // loaded from IntegratedModels, unchanged
  kIntegratedChanged = 2,  // its model/submodel choice was changed
  kIntegratedDeleted = 3,  // marked by the procedure Delete
};

// The mark of a row of the dialog's lists (its image).
enum RowMark : unsigned char {
  kRowUsable = 0,       // not chosen / usable
  kRowChosen = 1,       // chosen (pairs taken over from the dialog's list)
  kRowUnavailable = 2,  // missing in Models or in CostAnalysis
};

struct IncorporatedModel {
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  std::string model, submodel;
  RowMark mark = kRowChosen;
  // The interval the integrated decision report uses; +infinity when not
  // available.
  double inspectionInterval = kNone;
  // SW_MinInspIntervl of the pair's cost analysis; +infinity when not
  // available or not given.
  double minimalInterval = kNone;
  // The user edited the inspection interval: WriteBack stores it in Models.
  bool intervalChanged = false;
};

struct UnitChoice {
  unsigned char chosen = 0;
  std::string ident;
};

struct IntegratedModelItem {
  std::string name;  // empty while a new model has no name yet
  IntegratedModelState state = kIntegratedStored;
  std::vector<IncorporatedModel> models;
  std::string baseName;  // ends with "_CMOD_"
  // The units offered for the decision report, filled on first use.
  std::vector<UnitChoice> units;
};

namespace integrated {

inline constexpr const char* kMarker = "_CMOD_";

// The base name of a model name: its leading part up to and including the
// first "_CMOD_" found at or after the second character; empty when there
// is none.
std::string BaseName(std::string_view modelName);
// Whether `modelName` is the base name (without regard to case) followed by
// at least one of '#', ',', a digit, '_' or a letter.
bool BelongsToBase(std::string_view modelName, std::string_view baseName);
// The interval the integrated decision report starts from: the model's
// inspection interval, or twice the minimal interval when that is finite
// and greater.
double StartingInterval(double inspectionInterval, double minimalInterval);
// Names compared as the database compares them: without regard to case.
bool SameText(std::string_view a, std::string_view b);
bool LessText(std::string_view a, std::string_view b);

}  // namespace integrated

class IntegratedModelList {
 public:
  std::vector<IntegratedModelItem> items;  // sorted by name without case

  // Reads IntegratedModels with the models' intervals (Models and
  // CostAnalysis).  A pair missing in CostAnalysis is reported ("The record
  // (Model=%s and SubModel=%s) cannot be found in CostAnalysis table") and
  // becomes unavailable; one missing in Models silently.  A database
  // without CostAnalysis (no decision model built yet) counts as an empty
  // one.  Database errors reach the caller.
  void Load(TLDataBase0& db);
  // Gives the pairs of `item` that Models and CostAnalysis both know their
  // intervals; the others keep theirs and their mark.
  static void FillIntervals(TLDataBase0& db, IntegratedModelItem& item);

  // The record named `name` (without case) other than `except`; null when none.
  IntegratedModelItem* Find(std::string_view name, const IntegratedModelItem* except = nullptr);
  // Sorts by name without case (stable).
  void Sort();
  // Removes the records that still have no name.
  void RemoveUnnamed();
  // Removes record `index` (one that New overwrites), or replaces the
  // models of `item` (Edit).  An inspection interval the user edited in the
  // models that go belongs to the model's row of Models, not to the
  // integrated model: WriteBack still writes it.
  void Remove(size_t index);
  void ReplaceModels(IntegratedModelItem& item, std::vector<IncorporatedModel> models);

  // Writes the list back: the rows of every Deleted, Changed and New
  // record go, those of Changed and New ones are inserted again (each
  // record in one transaction dated today); then every edited inspection
  // interval goes into Models, whatever became of its integrated model.
  // A failure is shown and the loop goes on with the next record.  The
  // number of records that failed.
  int WriteBack(TLDataBase0& db);

  // Copies every model of `item` into the decision database (with its
  // units) and replaces the item's rows of DecIntegratedModels in one
  // transaction.  Stops at the first model that cannot be loaded or
  // copied: the rows of DecIntegratedModels are then as they were.  The
  // caller checks the decision tables first.  True when everything was
  // stored.
  static bool Store(TLDataBase0& db, const IntegratedModelItem& item);

  // The base names of the models of Models named by the rule, each once,
  // sorted without case.  Database errors reach the caller.
  static std::vector<std::string> BaseNames(TLDataBase0& db);
  // The models of Models that belong to `baseName`, sorted.
  static std::vector<std::string> ModelsOfBase(TLDataBase0& db, const std::string& baseName);
  // The submodels of `model` with their marks: unavailable when the
  // inspection interval, failure cost and replacement cost are all 0 (no
  // decision model), else usable.
  struct Submodel {
    std::string name;
    RowMark mark = kRowUsable;
  };
  static std::vector<Submodel> SubmodelsOf(TLDataBase0& db, const std::string& model);

 private:
  // Keeps the edited intervals of `models`, which leave the list.
  void KeepEditedIntervals(const std::vector<IncorporatedModel>& models);

  // The pairs with an edited interval whose record went or was replaced,
  // in the order they went.
  std::vector<IncorporatedModel> m_editedGone;
};
