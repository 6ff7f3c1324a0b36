-- Owner changes of a client; no key.
CREATE TABLE crm_Client_Change (
  Client_ID INTEGER NOT NULL DEFAULT 0,
  User_1 VARCHAR(20) NOT NULL DEFAULT '',
  User_2 VARCHAR(20) NOT NULL DEFAULT '',
  Change_Date VARCHAR(8) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_crm_Client_Change ON crm_Client_Change (Client_ID);
