-- Schedule groups: the orders of one client, product and media type in several markets.
CREATE TABLE ad_Group (
  Group_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Product_ID INTEGER NOT NULL DEFAULT 0,
  Media_Type VARCHAR(20) NOT NULL DEFAULT '',
  Start_Date VARCHAR(8) NOT NULL DEFAULT '',
  End_Date VARCHAR(8) NOT NULL DEFAULT '',
  GRPs NUMERIC(18,4) NOT NULL DEFAULT 0
);
