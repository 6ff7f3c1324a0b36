-- Document number prefixes per program (the catalogue itself lives in 0001).
CREATE TABLE sys_StartCode (
  Program_ID VARCHAR(50) NOT NULL PRIMARY KEY,
  Start_Code VARCHAR(10) NOT NULL DEFAULT ''
);
