-- Receivable adjustments (signed) and bad-debt write-offs; each line points
-- at a receivable line (ad_Order_Payment.ID).
CREATE TABLE fa_Client_Alter (
  Alter_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Alter_Date VARCHAR(8) NOT NULL DEFAULT '',
  Alter_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Status SMALLINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Client_Alter_Client ON fa_Client_Alter (Client_ID);

CREATE TABLE fa_Client_Alter_Detail (
  Alter_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (Alter_ID, ID)
);
CREATE INDEX ix_fa_Client_Alter_Detail_ID ON fa_Client_Alter_Detail (ID);

CREATE TABLE fa_Client_Bad (
  Bad_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Bad_Date VARCHAR(8) NOT NULL DEFAULT '',
  Bad_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Status SMALLINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Client_Bad_Client ON fa_Client_Bad (Client_ID);

CREATE TABLE fa_Client_Bad_Detail (
  Bad_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (Bad_ID, ID)
);
CREATE INDEX ix_fa_Client_Bad_Detail_ID ON fa_Client_Bad_Detail (ID);
