-- Tables of a new modelling database.  Declared types carry the DAO
-- types; text is compared without regard to case; dates are OLE date
-- numbers; index I of table T is stored as "T.I".

-- A unit's events: a history begins with B and ends with EF or ES.
CREATE TABLE Events (
  Ident TEXT(50) COLLATE NOCASE,
  Date DATETIME,
  WorkingAge DOUBLE,
  Event TEXT(10) COLLATE NOCASE
);
CREATE INDEX "Events.PrimIndex" ON Events (Ident, Date, WorkingAge);

-- Inspections, one column per covariate (added by the user).
CREATE TABLE Inspections (
  Ident TEXT(50) COLLATE NOCASE,
  Date DATETIME,
  WorkingAge DOUBLE
);
CREATE INDEX "Inspections.PrimIndex" ON Inspections (Ident, Date, WorkingAge);

CREATE TABLE EventsDescription (
  EventName TEXT(20) COLLATE NOCASE,
  Precedence LONG,
  Description TEXT(50) COLLATE NOCASE
);
INSERT INTO EventsDescription VALUES ('B', 1, 'Beginning of a history');
INSERT INTO EventsDescription VALUES ('EF', 3, 'End by failure');
INSERT INTO EventsDescription VALUES ('ES', 3, 'End by suspension');

CREATE TABLE VarDescription (
  VariableName TEXT(50) COLLATE NOCASE NOT NULL,
  Comment MEMO TEXT COLLATE NOCASE,
  MeasureUnit TEXT(50) COLLATE NOCASE,
  WarnLimit1 TEXT(50) COLLATE NOCASE
);

-- Covariate values recorded on events, valid for events dated in
-- [StartingDate, EndingDate); one column per covariate.
CREATE TABLE CovariatesOnEvent (
  Event TEXT(10) COLLATE NOCASE,
  StartingDate DATETIME,
  EndingDate DATETIME
);

-- Models: names, descriptive fields, the serialised model and its scripts.
CREATE TABLE Models (
  Model TEXT(50) COLLATE NOCASE,
  SubModel TEXT(50) COLLATE NOCASE,
  "Default" BIT,
  Description TEXT(255) COLLATE NOCASE,
  SubDescription TEXT(50) COLLATE NOCASE,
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

-- Integrated models: one row per incorporated model and submodel.
CREATE TABLE IntegratedModels (
  IntegratedModelName TEXT(50) COLLATE NOCASE,
  ModelName TEXT(50) COLLATE NOCASE,
  SubmodelName TEXT(50) COLLATE NOCASE,
  EditDate DATETIME
);
