-- Bookings (holds) of time slots and pages and their spots.
CREATE TABLE ad_Keep (
  Keep_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Product_ID INTEGER NOT NULL DEFAULT 0,
  Media_Type VARCHAR(20) NOT NULL DEFAULT '',
  Start_Date VARCHAR(8) NOT NULL DEFAULT '',
  End_Date VARCHAR(8) NOT NULL DEFAULT '',
  Keep_Dateline VARCHAR(8) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  -- 0 unaudited, 1 audited, 2 void.
  Status SMALLINT NOT NULL DEFAULT 0,
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_ad_Keep_Client ON ad_Keep (Client_ID);

CREATE TABLE ad_Keep_Spot (
  Keep_ID VARCHAR(20) NOT NULL,
  Item INTEGER NOT NULL,
  Daypart_ID INTEGER NOT NULL DEFAULT 0,
  Show_Date VARCHAR(8) NOT NULL DEFAULT '',
  Length INTEGER NOT NULL DEFAULT 0,
  Spot NUMERIC(18,2) NOT NULL DEFAULT 0,
  Status SMALLINT NOT NULL DEFAULT 0,
  "value" NUMERIC(18,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (Keep_ID, Item)
);
CREATE INDEX ix_ad_Keep_Spot_Daypart ON ad_Keep_Spot (Daypart_ID, Show_Date);
