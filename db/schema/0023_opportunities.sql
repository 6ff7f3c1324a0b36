-- Sales opportunities and their quotes. Keys are max + 1 computed by the
-- program inside its transaction, as everywhere else.
CREATE TABLE crm_Client_Chance (
  ID INTEGER NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Subject VARCHAR(30) NOT NULL DEFAULT '',
  Chance_Level VARCHAR(50) NOT NULL DEFAULT '',
  Chance_Status VARCHAR(50) NOT NULL DEFAULT '',
  Chance_Date VARCHAR(8) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  -- 1 completed, 0 open.
  Flag SMALLINT NOT NULL DEFAULT 0,
  Chance_Info VARCHAR(200) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_crm_Client_Chance_Client ON crm_Client_Chance (Client_ID);

CREATE TABLE crm_Client_Quote (
  ID INTEGER NOT NULL PRIMARY KEY,
  Chance_ID INTEGER NOT NULL DEFAULT 0,
  Subject VARCHAR(30) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT ''
);
CREATE INDEX ix_crm_Client_Quote_Chance ON crm_Client_Quote (Chance_ID);
