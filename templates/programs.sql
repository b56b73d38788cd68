-- The program table of every database the programs open: its stored
-- programs, among them the scripts that attach a model's tables.  Name,
-- kind ("SQL", "TALVO", "XINP", ...) and the text as a stored string object.
CREATE TABLE TableComputations (
  Name TEXT(50) COLLATE NOCASE,
  Type TEXT(6) COLLATE NOCASE,
  Value LONGBINARY BLOB
);
