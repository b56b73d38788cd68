-- Tables of a decision database: stored decision models with the event
-- descriptions and covariates-on-event definitions they were built with,
-- the units' models, their decisions and report lists.

CREATE TABLE DecModels (
  Model TEXT(50) COLLATE NOCASE,
  SubModel TEXT(50) COLLATE NOCASE,
  "Default" BIT,
  Description TEXT(255) COLLATE NOCASE,
  InspectionInterval DOUBLE,
  FailureCost DOUBLE,
  ReplacementCost DOUBLE,
  ModelType TEXT(50) COLLATE NOCASE,
  TimeUnit TEXT(20) COLLATE NOCASE,
  CostUnit TEXT(20) COLLATE NOCASE,
  Date DATETIME,
  ModelData LONGBINARY BLOB,
  SetupScript LONGBINARY BLOB,
  InputVarScript LONGBINARY BLOB,
  OutputVarScript LONGBINARY BLOB,
  InspectionsAttached TEXT(255) COLLATE NOCASE
);

-- Rows copied with SELECT *: the columns follow EventsDescription, then ModelName.
CREATE TABLE DecEventsDescription (
  EventName TEXT(20) COLLATE NOCASE,
  Precedence LONG,
  ModelName TEXT(50) COLLATE NOCASE
);

-- One column per covariate of the stored models (added by the user).
CREATE TABLE DecCovariatesOnEvent (
  ModelName TEXT(50) COLLATE NOCASE,
  Event TEXT(10) COLLATE NOCASE,
  StartingDate DATETIME,
  EndingDate DATETIME
);

CREATE TABLE UnitToModel (
  UnitName TEXT(50) COLLATE NOCASE,
  ModelName TEXT(50) COLLATE NOCASE
);
-- A unit's model is found by its name.
CREATE INDEX "UnitToModel.UnitIndex" ON UnitToModel (UnitName, ModelName);

-- Decision forms of the mapping tables of marginal models: the columns of
-- EventToModel and VarToModel in their order.
CREATE TABLE DecEventToModel (
  ModelName TEXT(50) COLLATE NOCASE,
  InputEventName TEXT(20) COLLATE NOCASE,
  OutputEventName TEXT(20) COLLATE NOCASE,
  InputP LONG,
  OutputP LONG
);

CREATE TABLE DecVarToModel (
  ModelName TEXT(50) COLLATE NOCASE,
  InputVariableName TEXT(50) COLLATE NOCASE,
  OutputVariableName TEXT(50) COLLATE NOCASE,
  MeasureUnit TEXT(50) COLLATE NOCASE,
  WarnLimit1 TEXT(50) COLLATE NOCASE
);

CREATE TABLE Decisions (
  UnitName TEXT(50) COLLATE NOCASE,
  ModelName TEXT(50) COLLATE NOCASE,
  IntegratedModelName TEXT(50) COLLATE NOCASE,
  TimeToReplace DOUBLE,
  HistoryStartDate DATETIME,
  SampleDate DATETIME,
  DecisionDate DATETIME,
  UnitWorkingAge DOUBLE,
  HistoryWorkingAge DOUBLE,
  CompositeCovar DOUBLE,
  Decision TEXT(255) COLLATE NOCASE,
  DecisionType LONG,
  CurrentStatus TEXT(50) COLLATE NOCASE,
  RUL DOUBLE,
  StdDev DOUBLE
);
-- A unit's decisions are found, replaced and deleted by its name.
CREATE INDEX "Decisions.UnitIndex" ON Decisions (UnitName, ModelName);

CREATE TABLE DecIntegratedModels (
  IntegratedModelName TEXT(50) COLLATE NOCASE,
  ModelName TEXT(50) COLLATE NOCASE,
  SubmodelName TEXT(50) COLLATE NOCASE,
  EditDate DATETIME
);

CREATE TABLE ReportLists (
  ListName TEXT(50) COLLATE NOCASE,
  UnitName TEXT(30) COLLATE NOCASE,
  ModelName TEXT(50) COLLATE NOCASE DEFAULT ''
);
