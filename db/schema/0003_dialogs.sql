-- Saved field schemes of the analysis condition dialogs.
CREATE TABLE re_Filter (
  ID INTEGER NOT NULL PRIMARY KEY,
  Program_Name VARCHAR(50) NOT NULL DEFAULT '',
  Filter_Name VARCHAR(100) NOT NULL DEFAULT '',
  User_ID VARCHAR(20) NOT NULL DEFAULT ''
);
CREATE INDEX ix_re_Filter_Program ON re_Filter (Program_Name, User_ID);

CREATE TABLE re_Filter_Detail (
  ID INTEGER NOT NULL,
  "row" INTEGER NOT NULL,
  Field_ID VARCHAR(500) NOT NULL DEFAULT '',
  Field_Name VARCHAR(100) NOT NULL DEFAULT '',
  Field_Key VARCHAR(50) NOT NULL DEFAULT '',
  Field_Order_ID VARCHAR(10) NOT NULL DEFAULT '',
  Field_Order_Kind VARCHAR(10) NOT NULL DEFAULT '',
  Field_Flag SMALLINT NOT NULL DEFAULT 0,
  Field_Format VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID, "row")
);

-- Catalogue of the lookup lists that the summaries editor maintains.
CREATE TABLE sys_T_Table (
  Table_ID VARCHAR(50) NOT NULL PRIMARY KEY,
  Table_Name VARCHAR(100) NOT NULL DEFAULT '',
  Kind SMALLINT NOT NULL DEFAULT 0
);
