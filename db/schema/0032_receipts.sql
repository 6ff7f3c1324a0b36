-- Receipts and their write-offs onto receivable lines.
CREATE TABLE fa_Client_Balance (
  Balance_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Balance_Date VARCHAR(8) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  -- Sum of the write-off lines, kept by the receipt's save.
  Cost_Balance NUMERIC(18,2) NOT NULL DEFAULT 0,
  Pay_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Pay_User VARCHAR(50) NOT NULL DEFAULT '',
  Document_No VARCHAR(50) NOT NULL DEFAULT '',
  Status SMALLINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Client_Balance_Client ON fa_Client_Balance (Client_ID);

CREATE TABLE fa_Client_Balance_Detail (
  Balance_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Balance_Date VARCHAR(8) NOT NULL DEFAULT '',
  User_ID VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Balance_ID, ID)
);
CREATE INDEX ix_fa_Client_Balance_Detail_ID ON fa_Client_Balance_Detail (ID);
