#pragma once
// The facade over the one database that the system has open at a time.
// It owns the database object, knows the file's path and the current
// model, and offers what the rest of the system composes: tests for
// tables, queries and fields, SQL in two strictness levels, stored
// queries, linked tables, table and query lists, compaction and copies of
// the file, covariate lists, and the stored programs of TableComputations.
//
// The program derives TLDataBase from it; that owner opens the database
// (not exclusive, not read-only) at the path it stores here, makes sure
// TableComputations has its Text field Type, sets the current model and
// the decision mode.  The facade reopens the database only at that path.
//
// Every failure is shown where it is met (through the prompter) and the
// operation returns 0, false or null; the exceptions that reach the caller
// are named per operation.  Composed SQL quotes every value and brackets
// every name (platform/db/Quote.h).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelType.h"
#include "corelib/data/TalvoProgtype.h"
#include "platform/db/Database.h"
#include "platform/db/FieldInfo.h"
#include "platform/serial/Object.h"

class DBField;
class DBHistoryOperator;
class DBOutField;
class HistoryComputation;
class Progress;

namespace dao {
class QueryDef;
class Recordset;
class TableDef;
}  // namespace dao

class CVis2ViewMultiReport;

class TLDataBase0 : public serial::Object {
 public:
  TLDataBase0();
  // Deletes the current model when the facade owns it (SetCurrentModel),
  // then destroys the database object (closing it).
  ~TLDataBase0() override;
  TLDataBase0(const TLDataBase0&) = delete;
  TLDataBase0& operator=(const TLDataBase0&) = delete;

  dao::Database* GetDaoDatabase() { return &m_daoDB; }
  // The current model (not owned here); null when there is none.
  ModelDocument* Model() const { return m_pTALVOModel; }
  ModelDocument* GetTALVOModel() const { return m_pTALVOModel; }
  // Makes `model` (may be null) the current model, owned by the facade;
  // the model the facade owned before is deleted.  The decision data
  // count as not loaded for the new model.
  void SetCurrentModel(std::unique_ptr<ModelDocument> model);
  // Lets `model` (not owned) stand as the current model while the decisions
  // of a model loaded apart are made; returns the model it stands for,
  // which the caller puts back through the same call.
  ModelDocument* StandInModel(ModelDocument* model) { return std::exchange(m_pTALVOModel, model); }
  const std::string& GetDBPath() const { return m_DBPath; }
  bool GetDecisionMode() const { return m_DecisionMode; }
  void SetDecisionMode(bool decisionMode) { m_DecisionMode = decisionMode; }
  // The kind of the stored program being run; UNKN when none runs.
  TalvoProgtype GetLastProgType() const { return m_LastProgType; }
  // The covariate names read by GetCovariates(database).
  const std::vector<std::string>& GetCovariateNames() const { return m_Covariates; }

  // --- Tables, queries and fields ---

  // Whether a table (local or linked) or a stored query of that name
  // exists; any failure counts as no.
  bool ExistsTable(const std::string& name);
  bool ExistsQuery(const std::string& name);
  // Whether the table has the field (names compared without regard to
  // case).  A missing field with `checkOnly` clear is created: Text (10)
  // from `info` or as Text 50 updatable; Long Binary (11) updatable, each
  // existing row then holding the comment script "// <name>:\r\n"; any
  // other type shows "undefined field type" and gives false.  A database
  // error is shown and gives false.
  static bool CheckFieldExist(dao::TableDef& table, const std::string& name, int type, bool checkOnly,
                              const dao::FieldInfo* info = nullptr);
  // Whether the query returns a field of that name (without regard to case).
  static bool CheckFieldExist(dao::QueryDef& query, const std::string& name);

  // --- Statements ---

  // Runs one statement with fail-on-error (an error leaves nothing of it),
  // closes and reopens the database, posts the tables update; 1.  On
  // failure shows "Can't execute SQL command" with the statement and the
  // error; 0.
  int ExecuteSQL(const std::string& sql);
  // Runs one statement with fail-on-error; nothing reopened, nothing
  // posted.  With `rethrow` every failure reaches the caller.  Otherwise a
  // statement that cannot be prepared shows the "Because" message and
  // gives 0, and an execution error is consumed and gives 1.
  int ExecuteSQLSimple(const std::string& sql, bool rethrow = false);
  // Stores the query under `name`, replacing any query of that name, and a
  // table of that name when the user agrees to it; posts the queries
  // update.  1, or 0 after a message (or the user's No): then any table or
  // query of that name is as it was.
  int AddQuery(const std::string& name, const std::string& sql);
  // Links table `source` of another database under `local`, replacing any
  // table or query named `local`.  The connection text is `type` + ";"
  // then, unless `type` is "ODBC", "DATABASE=" and the path (a relative
  // path is taken from the database's folder); for "ODBC" the path is the
  // rest of the connection text.  The table or query it replaces goes only
  // once the link is known to work (its file and source table exist, and
  // it is not that very table): a link that cannot be made leaves the
  // database as it was.  A link that exists already counts as made.
  // Posts the tables update; 1, or 0 after a message.
  int AttachTable(const std::string& local, const std::string& type, const std::string& source,
                  const std::string& path);
  // Deletes the table and posts the tables update; 1.  A missing table
  // gives 1 silently; a deletion that fails is shown and gives 0.
  int DeleteTable(const std::string& name);
  // Deletes the stored query and posts the queries update; 1.  Any
  // failure (a missing query too) gives 0 silently.
  int DeleteQuery(const std::string& name);
  // The names of the tables (linked ones included, system ones left out)
  // or of the stored queries, in the database's order; reopens a closed
  // database.  Returns the count; 0 after a message on failure.
  int GetTableList(std::vector<std::string>& names);
  int GetQueriesList(std::vector<std::string>& names);

  // --- The database file ---

  // Compacts the database through "temp___.mdb" in its folder: the
  // compacted copy is written there, then back into the database file in
  // one transaction, so the file stays the one other connections (the
  // grids) have open, and a failure leaves it as it was.  Refused while
  // another connection reads or writes the file.  Reopens the database
  // when it was open.  False after a message when the compaction failed.
  bool CompactDatabase();
  // Writes a compacted copy of the database to `target`, replacing a file
  // there without asking (only once the copy is complete).  The database
  // is closed meanwhile and reopened when it was open.  False after a
  // message when `target` is the database's path or the copy failed (the
  // database is then left closed).
  bool CopyDatabase(const std::string& target);
  // The same for any two files; asks before replacing an existing target.
  static bool CopyDatabase(const std::string& source, const std::string& target);
  // While the model-database attach script runs (outside the decision
  // mode): when `fileName` is a plain file name in the database's folder
  // and no file is there, puts a copy of the template decision database
  // there.  Anything else does nothing.
  void CheckDBFile(const std::string& fileName);

  // Reads the covariate names (VarDescription without WorkingAge) of
  // `database` into the facade's list; text values only.
  void GetCovariates(dao::Database* database);
  // While held, GetCovariates(database) reads the names once and keeps
  // them: for a batch of decisions over tables that don't change.  Holding
  // again reads them afresh at the next call.
  void HoldCovariateNames(bool hold) {
    m_covariateNamesHeld = hold;
    m_covariateNamesRead = false;
  }

  // --- Stored programs (TableComputations) ---

  // Stores `text` as program `name` of `kind` (a kind outside UNKN..ATTD
  // leaves Type as it is), adding the row when it is new.  With `resave`,
  // a model script (XINP, XOUTP, ATT) saves the current model again, so
  // that its row takes over the new script.
  void SaveProgram(const std::string& name, const std::string& text, TalvoProgtype kind, int resave);
  // Reads program `name` into `text` (and its kind); 1.  A missing program
  // is created with the entry `text` and the kind of a standard script,
  // else the entry `*kind` (UNKN without `kind`); then `text` is emptied
  // and 0 returned.  0 and empty `text` after a message on failure.
  int LoadProgram(const std::string& name, std::string& text, TalvoProgtype* kind = nullptr);
  // Deletes program `name`; with `notify` posts the programs update.  1,
  // or 0 when missing (silently) or after a message.
  int DeleteProgram(const std::string& name, int notify);
  // Loads and runs program `name`: SQL for kind UNKN, the command language
  // for every other kind.  `result` gets "Done.", the error text, or "Can't
  // find script <name>"; `errorPos` the position of a syntax error (-1 when
  // the program is missing).  1 success, 0 failure.
  int LoadExecuteProgram(const std::string& name, std::string& result, int* errorPos = nullptr);
  // Runs `text`: one SQL statement without `language`, a command-language
  // program with it.  Sets `result` and status pane 0; a failure sounds
  // the warning beep.  1 success, 0 failure.
  int ExecuteProgram(const std::string& text, int language, std::string& result, int* errorPos = nullptr);

  // --- Table and history computations (TableComputation, HistoryRun) ---

  // A table with one row per input row, one Double column per output;
  // opens a closed database first.  1; database errors reach the caller.
  int TableIterate(const std::string& inputTable, const std::string& where, std::span<DBOutField* const> outputs,
                   const std::string& outputTable);
  // A table with one row per group of input rows; as TableIterate.
  int GroupIterate(const std::string& inputTable, const std::string& where,
                   const std::vector<std::string>& groupFields, std::span<DBOutField* const> outputs,
                   const std::string& outputTable);
  // The history run of `operators` (roots, not owned) over the input
  // table; 1 on completion, 0 after a message.
  int HistoryIterate(const std::string& inputTable, const char* where, std::span<DBHistoryOperator* const> operators,
                     const std::string& outputTable, bool progress, unsigned char nullMode, bool selection);

  // --- Histories and model input tables ---
  //
  // Every table build runs in one transaction: a build that fails (a
  // message, a database error, an exception) leaves every table as it was.
  // Units are told apart without regard to case, as the database orders
  // them.

  // Covariate name -> its value at the beginning event B of a history.
  using BeginningValues = std::map<std::string, double>;

  // Histories: every event and, when `inspections` (in and out; with
  // `convert` the row-wise inspections are converted first and the flag
  // says whether there are inspections) every inspection ("IN"), numbered
  // by history.  False without Events or when the make-table statement
  // fails; later database errors reach the caller.  A database that cannot
  // be written (read-only, locked, full) is said so with the database's
  // own text, and `failureShown`, when given, then becomes true: the caller
  // shows nothing more.
  bool CreateHistoryTable(bool& inspections, bool convert, bool* failureShown = nullptr);

  // The model input tables of model type 1 to 6 (1: the event table
  // alone; no inspections: the event table alone too).  False after a
  // message.
  bool CreateModelTables(unsigned char modelType);
  // The event table of the model type ("Unknown model type found.(7)").
  bool CreateTableCEvents(unsigned char modelType, bool progress);
  // Event table `destination` from Events (`source`) under the condition
  // `filter` (null or empty: none), numbered by history, or every row
  // numbered `historyNumber` (not -1) with only the first history kept.
  bool CreateTableCEvents(const std::string& source, const std::string& destination, const char* filter,
                          bool progress, int historyNumber);

  // Inspection table `inspections` from Inspections (under `filter`) and
  // the events of event table `events` that carry covariate values,
  // numbered, closed by an end event per history, interpolated for model
  // types 4 to 6.  `values` (may be null) receives the beginning values.
  bool CreateTableCInspections(const std::string& events, const std::string& inspections, const char* filter,
                               BeginningValues* values, unsigned char modelType, bool progress);
  // Gives CovariatesOnEvent (`table`) rows for B, ES, EF and *ES and 0 for
  // its missing values; `values` gets the covariates of the row of `event`.
  bool PrepareCovariatesOnEventTable(const std::string& table, BeginningValues* values, const std::string& event);
  // The inspection covariates that CovariatesOnEvent has columns for;
  // nothing (after a message naming `building`) without that table.
  std::optional<std::vector<std::string>> GetCovariatesFromCovariatesOnEventTable(const std::string& building);

  // Gives each history's end row the covariates of the last inspection
  // before it (model type 2), or only those of one at its working age
  // (types 3 to 6).  False after "Unknown model type found.(5)".
  bool AssignValuesToEndOfHistory(const std::string& table, unsigned char modelType);
  bool AssignValuesToEndOfHistory(dao::Recordset& rs, DBField& event, DBField& workingAge, DBField& precedence,
                                  std::span<DBField> covariates, unsigned char modelType);
  // Adds an inspection at every event that advances the working age and
  // fills every missing covariate value (interpolated, carried forward,
  // the mean, or at a history's start its value in `defaults`).
  void InterplateCInspectionsTable(const std::string& table, const BeginningValues& defaults,
                                   const std::vector<std::string>& covariates, unsigned char modelType);

  // Replaces every missing covariate value of the history in `table` (a
  // last-history inspection table) by its expected value under the current
  // model's band-state model (ModelDocument::MakeBandStateModel), given
  // the history's readings before it and the row's own.  The rows are
  // updated in one transaction.  False when the model has no band-state
  // model, after "Decreasing Working age ..." for a row below the one
  // before, or after the database's error; the table is then as it was.
  bool FillupLHtable(const std::string& table);

  // Whether inspections exist: `form` 0 to 2 when row-wise tables exist
  // (converted into Inspections with `convert`), 255 when not (then the
  // answer is whether Inspections exists).
  bool InspectionsTableIsReady(unsigned char& form, bool convert);

  // Whether the database marks suspended periods (BSA described in
  // EventsDescription and in CovariatesOnEvent).
  bool UsingSuspendedAnimation();
  // Removes every BSA-to-ESA period from `walked` (and the matching rows
  // of `partner`), or from `partner` alone when `walked` is null, and
  // reduces the later working ages of each history by the periods' length.
  bool EliminateSuspendedAnimation(const std::string& partner, const char* walked,
                                   const std::vector<std::string>& covariates, Progress* progress);

  // Runs `computation` (taken over) with a copy of every covariate from
  // `input` into `output`; the history run's result.
  int AddExtendVariable(const std::string& input, const char* unused, HistoryComputation computation,
                        const std::string& output, const BeginningValues& values, bool progress,
                        unsigned char nullMode, bool selection);
  // The inspections select with the input variables (mode 0), their select
  // list alone (1) or without them (2, 4); "" after a script error.
  std::string GetInspectionsSQLString(char mode);
  // 1 when `statement` names no undefined field; else 0 after the message
  // "Undefined input fields:", `statement` then holding the first such name.
  int CheckSQLString(std::string& statement);
  // Appends the covariates the model dialogs offer: numeric columns of
  // Inspections (mode 4), with the input variables (0, 1), and the output
  // variables (2, 3).  Database errors reach the caller.
  void GetCovariates(std::vector<std::string>& names, int mode);

  // The last-history tables of `unit`: LH_Events and, with
  // `inspections`, LH_Inspections, built from the unit's rows of one
  // history by the model input builders: `history` -1 the history of the
  // unit's latest B, n >= 1 the n-th from its first B (up to the day of the
  // next B).  Rows before the history's B are removed; with output
  // variables the inspection table ends at the last inspection; for model
  // type 3 its missing readings are filled in (FillupLHtable; a failure
  // there is shown and the tables are kept).  `model` names the model in
  // messages; `submodel` is not used.  One transaction: 2 both tables
  // built, 1 LH_Events alone, 0 after a message with every table as it
  // was.
  unsigned char CreateLastHistoryTables(const std::string& model, const std::string& submodel,
                                        const std::string& unit, bool progress, int history, bool inspections);
  // The last-history tables of several units at once, for a batch of
  // their decisions: LH_Events and (with `inspections`) LH_Inspections hold
  // together the rows that CreateLastHistoryTables(model, "", unit,
  // progress, -1, inspections) gives each unit alone, every pass over them
  // taken unit by unit.  Answers the units whose rows are there (as the
  // database names them; a unit without a B, or whose history keeps no B
  // row, is not: its own build tells why).  Built silently in one
  // transaction; nullopt, with every table as it was, where the tables
  // can't be built that way (attached inspection tables, suspended
  // periods, model types 3 to 6 with inspections, or any message or
  // error): the caller then builds unit by unit.
  // The units among `units` for which the Jet condition `condition` holds,
  // `[_LH_Units_].Unit` standing in it for the unit (compared as a literal
  // unit name is, without regard to case); each unit once, as the first
  // of its spellings in `units`.  Changes nothing; nullopt, without a
  // message, when the condition can't be evaluated.
  std::optional<std::vector<std::string>> UnitsWhere(const std::vector<std::string>& units,
                                                     const std::string& condition);
  std::optional<std::vector<std::string>> CreateLastHistoryTablesOfUnits(const std::vector<std::string>& units,
                                                                        bool progress, bool inspections);

  // Merges the attached inspection tables with their description and
  // covariates-on-event tables into Inspections, VarDescription and
  // CovariatesOnEvent; compacts the database first (not inside another
  // table build, whose transaction the compaction would end).  Every
  // check runs before anything changes, and the merge is one transaction:
  // false after a message, every table as it was.
  bool MultiToOne();

  // The working tables of marginal model `model` (its name) from the
  // master data ("_MA" tables) and the mapping tables (IdentToModel,
  // EventToModel, VarToModel; with the decision data loaded UnitToModel,
  // DecEventToModel, DecVarToModel): EventsDescription, VarDescription,
  // Events, Inspections and (not with the decision data) CovariatesOnEvent,
  // the variables and events under their output names; then the
  // inspection gaps are cleaned up.  One transaction: false after a
  // message, every table as it was.
  bool Create_PHM_MarginalTables(const ModelDocument& model);
  // The same for the model named `modelName`.
  bool Create_PHM_MarginalTables(const std::string& modelName);

  // Removes from Inspections every inspection outside the histories of
  // its unit (before the unit's first B, or after an end event and before
  // the next B), and an end event of the same history that follows such a
  // gap, working from Histories rebuilt with the inspections.  Dates are
  // compared with their time of day.  One transaction: false after a
  // message, the tables as they were.
  bool CleanUpInspectonsGaps();

  // --- The model store (Models, DecModels) ---
  //
  // A row of Models holds a model and submodel (an empty submodel name is
  // stored and matched as "*"), its descriptive fields, the model record in
  // ModelData and the model's three scripts; DecModels holds one row per
  // model.  Names always reach SQL as quoted values.

  // The distinct model names of Models; the count.  Failures are not shown.
  int GetModelList(std::vector<std::string>& names);
  // The distinct submodels of `model` (with their descriptions appended to
  // `descriptions` when given); with `estimatedOnly` only those whose
  // stored statistical model has its variables defined.  Reads the rows
  // only: nothing of the database changes.  The count; failures not shown.
  int GetSubmodelList(const std::string& model, std::vector<std::string>& names, int estimatedOnly,
                      std::vector<std::string>* descriptions = nullptr);
  // The model document stored in the row of Models of `model` and
  // `submodel`, read as a load reads the record (its model type set from
  // the row's ModelType when that names one, else the record's own) but
  // without wiring the database for it: nothing of the database changes
  // and nothing is shown.  Null when there is no such row, or it holds no
  // readable model.
  std::unique_ptr<ModelDocument> ReadStoredModel(const std::string& model, const std::string& submodel);
  // Every row's submodel and description of `model` (duplicates kept).
  int GetSubmodelsComments(const std::string& model, std::vector<std::string>& names,
                           std::vector<std::string>& descriptions);
  // Saves the current model, then loads the named model (full load from
  // Models).  The loaded model becomes the current one (owned by the
  // facade; the one before is deleted) and the decision data are marked
  // as not loaded; when the load fails the current model stays.  Returns
  // the current model.
  ModelDocument* GetTALVOModel(const char* model, const char* submodel, int defaultFlag);
  // Loads the row of `table` named by `model` and `submodel` (either may be
  // null; with no submodel and `defaultFlag` the default row; with no
  // condition the first row).  A full load returns the new model, linked
  // to this facade, after the database has been wired for it: the linked
  // tables of the previous model (not the decision tables) and the model
  // input tables dropped, the attached inspection tables listed, the
  // model's scripts copied into TableComputations, its set-up script run
  // and, for a marginal model, its working tables built
  // (Create_PHM_MarginalTables).  The database changes only once the
  // record has been read and accepted: a load that fails before (a
  // message, null) leaves it as it was; when the marginal tables cannot be
  // built the load gives null with the wiring before kept.  With
  // `setupOnly` the linked tables are replaced by what the row's set-up
  // script attaches (and a marginal model's tables are built), and null
  // is returned.  A full load asks `proceed`, when given, once the record
  // has been accepted: false gives null with the database as it was.
  using LoadGate = std::function<bool(const ModelDocument&)>;
  std::unique_ptr<ModelDocument> LoadTALVOModel(const char* model, const char* submodel, const std::string& table,
                                                int defaultFlag, bool setupOnly, const LoadGate& proceed = {});
  // Stores `model` as its row of `table` (Models: the model and submodel;
  // DecModels: every row of the model is replaced), with `makeDefault`
  // the only default row of the model.  The old rows go and the new one
  // comes in one transaction.  True on success (the model's modified flag
  // is cleared); false after a message, the table as it was.
  bool SaveTALVOModel(ModelDocument& model, const std::string& table, int makeDefault);
  // Deletes the model's submodel rows from `table`.
  void CancelSubmodel(ModelDocument& model, const std::string& table);
  // Deletes the model's rows from Models and from the mapping tables
  // IdentToModel, EventToModel and VarToModel.
  void DeleteModel(const std::string& model);
  // Brings the decision of `unit` under `model` in Decisions up to date:
  // the unit's row must exist and hold a working age; the unit's decision
  // model is loaded (LoadDecisionDataForUnit, so it becomes the current
  // model) and its decision from the unit's last history replaces the row.
  // False without a row (silently), after the message for a row without
  // working ages, or when the model or the decision could not be made.
  bool MakeModelReportReady(const std::string& unit, const std::string& model);
  // The ModelType text of a model type ("Modeltype Unknown" outside 1..6).
  static const char* ModelTypeText(unsigned char type);
  // The attached inspection tables of a model of type 5, in order.
  const std::vector<std::string>& GetInspectionsAttached() const { return m_InspectionsAttached; }
  void SetInspectionsAttached(std::vector<std::string> names) { m_InspectionsAttached = std::move(names); }

  // --- Decision database ---
  //
  // Decision models are stored in DecModels (one default row per model)
  // with the event descriptions (DecEventsDescription) and covariates on
  // events (DecCovariatesOnEvent) they were built with, and the units'
  // models (UnitToModel; for a marginal model also DecEventToModel and
  // DecVarToModel).  These tables come with the decision template; none is
  // created here.  Each table's rows of a model are replaced in one
  // transaction: a failure (shown) leaves them as they were.

  enum DecisionDBErrorCode : int {
    DDB_DONE = 0,
    DDB_NO_DECISION_MODEL = 1,        // no model, or no decision model
    DDB_NO_DECMODELS = 2,             // DecModels missing (load) or the model row not stored (save)
    DDB_NO_DECEVENTSDESCRIPTION = 3,  // DecEventsDescription missing (load)
    DDB_MODEL_NOT_FOUND = 5,          // no default row of the name, or no UnitToModel row of the unit
    DDB_DATABASE_ERROR = 6,           // a statement failed, or covariate columns are missing
    DDB_LOAD_DECLINED = 7,            // the user kept the modelling tables the load would change
  };
  // The message a command shows for a result.
  static std::string DecisionDBErrorMessage(DecisionDBErrorCode code);

  // Stores `model` (null: the current model) as the default DecModels row
  // of its name with its event descriptions and, for a model with
  // covariates, its rows of CovariatesOnEvent (DecCovariatesOnEvent must
  // have a column for every covariate: else the missing ones are listed
  // and its old rows stay).  With `assignUnits` the model becomes the model
  // of every unit of Events (of a marginal model: of its units in
  // IdentToModel, with its mapping tables copied); assignments to units of
  // other databases stay.
  DecisionDBErrorCode SaveDecisionData(int assignUnits, ModelDocument* model = nullptr);
  // Makes the stored decision model `modelName` the current model (the one
  // before is deleted) and rebuilds the working tables from its stored
  // definitions: the table EventsDescription and, for a model with
  // covariates, the query CovariatesOnEvent over its DecCovariatesOnEvent
  // rows.  Nothing is read when that model is current and loaded already.
  // A name without a default row, or a missing table, keeps the current
  // model.
  // In a database that holds the modelling tables (a table
  // CovariatesOnEvent with rows, which the load would make a query, or
  // model input tables, which it would delete) the user is asked first,
  // told what would change; No (the default) gives DDB_LOAD_DECLINED with
  // the database and the current model as they were, and within one
  // MakeReportOnDecisionView the same model is not asked for again.
  DecisionDBErrorCode LoadDecisionData(const std::string& modelName);
  // Loads the model of `unit` from UnitToModel (`modelName` when it is not
  // empty and assigned to the unit; else the unit's first model).  With
  // `scriptOnly` only runs that model's set-up script (0 whatever it did).
  DecisionDBErrorCode LoadDecisionDataForUnit(const std::string& unit, const std::string& modelName, bool scriptOnly);
  // Makes table `name` with the columns (names, types and sizes, no
  // attributes) of the query `sourceQuery`, and fills it with the query's
  // rows unless `structureOnly`.  1; 0 after "Can't create table", with
  // nothing made.
  int Clone(const std::string& sourceQuery, const std::string& name, bool structureOnly);

  // --- The multi-unit decision report ---
  //
  // Made by the views layer (DecisionReportMaker.h): the decision model,
  // the decisions and the report view live above this layer.

  // Results of MakeReportOnDecisionView.
  enum DecisionReportResult : int {
    kReportDone = 0,
    kNoDecisionModel = -1,       // batch: the unit has no decision model
    kNoInspections = -2,         // batch: the unit has no inspections
    kNoHistory = -3,             // batch: the unit's Decisions row has no history
    kDecisionFailed = -4,        // batch: the decision could not be made
    kInspectionsNotReady = -5,   // the inspection tables could not be made ready (said so)
    kNoIntegratedModels = -6,    // an integrated model has no models
    kNoReportPage = -7,          // nothing to show
  };
  // Makes the decision of each unit under the model of the same index (a
  // model "((name))" is every model of integrated model `name`), writes
  // the units' Decisions rows and shows the report parts of the mask
  // (DecReport::ReportType bits: 1 decision, 2 failure risk, 4 conditional
  // reliability, 8 with 4 conditional density) in one multi-page report
  // view, one page per unit and part (an integrated model's units three
  // rows to a page).  Both arrays are replaced by the titles and subtitles
  // of the pages.  `batch` makes and writes the decision of the unit,
  // without any view; a batch of several plain-model units writes every
  // unit's decision in one transaction, goes on past a unit that gets
  // none and answers the result of the first such unit (0 when there is
  // none), leaving both arrays as they were.  The wait cursor shows while
  // it runs.
  int MakeReportOnDecisionView(std::vector<std::string>& units, std::vector<std::string>& models, bool batch,
                               bool timeToReplace, const char* integratedModel, int parts);
  // As above, each unit under its own integrated model: the plain model of
  // unit i is decided and written within integrated model
  // `integratedModels[i]` (none when that is empty or missing), so that
  // units of different integrated models, or of none, share one report.
  int MakeReportOnDecisionView(std::vector<std::string>& units, std::vector<std::string>& models,
                               const std::vector<std::string>& integratedModels, bool batch, bool timeToReplace,
                               int parts);
  // Whether the report in the making is a batch run (set by
  // MakeReportOnDecisionView, read by the decisions it makes).
  bool GetReportFlag() const { return m_ReportFlag != 0; }
  void SetReportFlag(bool batch) { m_ReportFlag = batch ? 1 : 0; }
  // The first multi-page report view of the current model; null when
  // there is none.  The page members act on it and do nothing without it;
  // the page number and count are then -1.
  CVis2ViewMultiReport* GetMultiReportView() const;
  void GoToReportPage(int page);
  void GoToFirstPage();
  void GoToLastPage();
  void GoToNextPage();
  void GoToPrevPage();
  int GetPageNumber() const;
  int GetNumberOfPages() const;

  // --- Model scripts ---

  // The SetupScript of the model row (model, and submodel or, with
  // `defaultRow`, the default row; an empty submodel matches "*"), after
  // making sure `table` has its three script fields; a missing script or
  // "?" gives the comment line.  No row: nullopt.  Failures to open or
  // extend the table reach the caller; later ones are shown.
  std::optional<std::string> GetModelSetupScript(const char* model, const char* submodel, const std::string& table,
                                                 int defaultRow);
  // Stores `text` as the SetupScript of every row of `model` in `table`.
  // False, after a message naming the model, when the table holds no row
  // of it or a row cannot be written.
  bool SetModelSetupScript(const std::string& text, const std::string& model, const std::string& table);

 protected:
  // Copies script `name` of the model row under `rs` into TableComputations
  // with `kind`: its text, or the comment line when it has none or "?".
  void GetModelScript(dao::Recordset& rs, const std::string& name, TalvoProgtype kind);

  ModelDocument* m_pTALVOModel = nullptr;
  int m_DecisionDataLoaded = 0;
  std::string m_DBPath;
  dao::Database m_daoDB;
  std::vector<std::string> m_Covariates;
  bool m_covariateNamesHeld = false, m_covariateNamesRead = false;
  unsigned char m_ReportFlag = 0;
  TalvoProgtype m_LastProgType = UNKN;
  std::vector<std::string> m_InspectionsAttached;
  // The warning limits that the last merge of the attached tables named
  // as not numbers ("" for none).
  std::string m_limitsReported;
  bool m_DecisionMode = false;
  // While a MakeReportOnDecisionView runs: the decision models whose load
  // the user declined in it.
  std::optional<std::set<std::string>> m_declinedLoads;
  // The current model when the facade owns it; declared last, so it goes
  // before the database.
  std::unique_ptr<ModelDocument> m_ownedModel;

 private:
  // Removes every linked table but the decision tables.
  void DropLinkedTables();
  // Whether the load of the decision model `model` may change this
  // database: yes when it would replace or delete no modelling table,
  // else the user's answer to the question that names the changes.
  bool ConfirmDecisionLoad(const ModelDocument& model);
  // Whether the stored submodel's statistical model has its variables
  // defined (read without changing the database).
  bool IsEstimatedSubmodel(const std::string& model, const std::string& submodel);
  // Script `name` of the model row under `rs`: its text, or the comment
  // line when it has none or "?".
  static std::string ReadModelScript(dao::Recordset& rs, const std::string& name);

  bool RWtoCW(unsigned char form);
  // Sets `outputs` to the history computation of the stored program
  // "OutputVarScript" when it is a script of output variables
  // (`isScript`), and empties it when there is none.  A script that does
  // not parse gives false after the language's message.
  bool OutputVariables(std::optional<HistoryComputation>& outputs, bool* isScript = nullptr);
  // Runs the statements in one transaction.  The first failure is shown
  // ("Can't execute SQL command") and gives false, nothing changed.
  bool ExecuteTogether(const std::vector<std::string>& statements);
  // Reopens the database at its path.
  void Reopen();
  // Empties `names`, reopens a closed database and lets `fill` append the
  // names; the count, or 0 after "<failure>\"<path>\".\n<error>".
  int ListNames(std::vector<std::string>& names, const char* failure, const std::function<void()>& fill);
};

// The folder of the running program with a trailing separator; false
// (`folder` unchanged) when it cannot be found.
bool GetProgramDirectory(std::string& folder);

// Shows `text` in pane 0 of the main frame's status bar at once; nothing
// without a main frame or status bar.
void SetStatusText(const std::string& text);
