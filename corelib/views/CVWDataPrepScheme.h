#pragma once
// "Data Preparation for Modeling" (dialog 146): where a model is started.
// The user enters the general data of the model (project title, model
// name, description, time unit), then chooses the kind of model: without
// covariates, with covariates (complete, incomplete or interpolated data),
// combined over several inspection tables, or marginal over master
// tables.  A kind sets the model type and builds the model input tables
// from the database, which the model then reads.
//
// A kind whose table build fails leaves the model as it was: its type, its
// statistical and decision models, and its stored row (the builders leave
// the tables as they were and report their own failures).  So does the
// marginal analysis: the model becomes the family's first member (name,
// type, row) only once that member's input tables are built.
//
// Enable rules (besides the shared ones; every rule also needs a database
// and no open modeless tool dialog).  The general data are complete when
// the project title, the model/submodel title and the time unit are all
// given; the general-data dialog itself refuses an empty time unit, and
// the kinds keep that rule:
//   kinds (1156-1159)   complete general data and not a marginal model
//   Marginal Analysis   complete, and the five master tables (_MA) exist
//   Combined Analysis   complete, not all five master tables, and the
//                       first attached inspection set (_A_1) exists
// Every input table may be a table, an attached table or a stored query.

#include <string>

#include "corelib/views/CSchemeGeneral.h"

class MarginalFamily;
class TLDataBase0;

class CVWDataPrepScheme : public CSchemeGeneral {
 public:
  std::string SchemeTitle() const override { return "Data Preparation"; }
  enum : unsigned {
    IDD = 146,
    IDC_INPUT_DATA = 1105,
    IDC_CAPTION = 1108,
    IDC_COMBINED = 1109,
    IDC_MARGINAL = 1110,
    IDC_GENERAL_DATA = 1155,
    IDC_WITHOUT_COVARIATES = 1156,
    IDC_COMPLETE = 1157,
    IDC_INCOMPLETE = 1158,
    IDC_INTERPOLATED = 1159,
    IDC_GROUP = 1058,
  };

  CVWDataPrepScheme();

  void OnDraw(draw::DC* dc) override;
  void EnableButtons() override;

  // The general data of the model (CDlgGenProjData, which proposes the
  // working age's measure unit of VarDescription for an empty time unit).
  // On OK the model is saved as it was, then starts anew under the
  // entered names: submodel "*", type 0, no statistical or decision
  // model (not saved again here).
  void OnGeneralData();
  // Chooses model kind `type` (1 to 4): sets the model type and builds the
  // model input tables (see the class comment); nothing without a database.
  void OnModelKind(unsigned char type);
  // The combined model (type 5) over the inspection tables the user chooses.
  void OnCombinedAnalysis();
  // The marginal model family (type 6): the members and their mappings
  // that the user chooses, their rows of Models, and the first member's
  // tables, which this model then reads.  When this view's model is not
  // the database's current model, only the rows of the members after the
  // first are written, from the current model's row.
  void OnMarginalAnalysis();

  // Whether the model's general data are complete.
  bool GeneralDataComplete() const;
  // Whether all five master tables of a marginal model exist.
  static bool MasterTablesExist(TLDataBase0& db);
  // Whether the first attached inspection set of a combined model exists.
  static bool AttachedSetExists(TLDataBase0& db);

 private:
  // Sets the model type and builds its tables; false (the model as it
  // was) when the build failed.
  bool BuildModelTables(unsigned char type);
  TLDataBase0* DataBase() const;
  // The measure unit of the working age in VarDescription ("" when none);
  // a VarDescription without the field MeasureUnit gains it.
  std::string WorkingAgeUnit(TLDataBase0& db) const;
  // This model as the family's first member, its members' rows and tables.
  void CreateMarginalModel(const MarginalFamily& family);
};
