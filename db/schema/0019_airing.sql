-- Airing run-downs of a medium and day (the order of spots is ad_Order_Spot.Pos).
CREATE TABLE s_AdList (
  List_ID INTEGER NOT NULL PRIMARY KEY,
  Media_ID VARCHAR(20) NOT NULL DEFAULT '',
  Show_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Modify_User VARCHAR(20) NOT NULL DEFAULT '',
  Modify_Date VARCHAR(8) NOT NULL DEFAULT '',
  Status SMALLINT NOT NULL DEFAULT 0,
  Update_Flag SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX ix_s_AdList_Media ON s_AdList (Media_ID, Show_Date);
