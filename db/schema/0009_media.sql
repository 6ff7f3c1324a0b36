-- Media types (system types TV, RD, NP, MG, OD), their grid settings, media
-- with their vendors, lengths and markets, and advertising materials.
CREATE TABLE re_Media_Type (
  Media_Type VARCHAR(20) NOT NULL PRIMARY KEY,
  Media_Type_SYS VARCHAR(2) NOT NULL DEFAULT '',
  Remark VARCHAR(100) NOT NULL DEFAULT '',
  Order_ID INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE re_Media_Level (
  Media_Level VARCHAR(20) NOT NULL PRIMARY KEY,
  Media_Level_Name VARCHAR(50) NOT NULL DEFAULT '',
  Remark VARCHAR(100) NOT NULL DEFAULT '',
  Order_ID INTEGER NOT NULL DEFAULT 0
);

-- One row per system media type.
CREATE TABLE sys_MediaType_Control (
  Media_Type_SYS VARCHAR(2) NOT NULL PRIMARY KEY,
  Default_Flag SMALLINT NOT NULL DEFAULT 0,
  Ratecard_Flag SMALLINT NOT NULL DEFAULT 0,
  Spot_Flag SMALLINT NOT NULL DEFAULT 1
);

-- Column settings per system media type and grid (Item: 0 rate card lines,
-- 1 package lines, 2 order lines, 6 resource grid, 7 resource pick lists).
CREATE TABLE sys_MediaType_Control_Detail (
  Media_Type_SYS VARCHAR(2) NOT NULL,
  Item SMALLINT NOT NULL,
  Col INTEGER NOT NULL,
  Field_ID VARCHAR(50) NOT NULL DEFAULT '',
  Field_Name VARCHAR(50) NOT NULL DEFAULT '',
  Hide_Flag SMALLINT NOT NULL DEFAULT 0,
  Format VARCHAR(50) NOT NULL DEFAULT '',
  Empty_Flag SMALLINT NOT NULL DEFAULT 1,
  PRIMARY KEY (Media_Type_SYS, Item, Col)
);

-- Standard ad lengths per user media type.
CREATE TABLE sys_MediaType_Length (
  Media_Type VARCHAR(20) NOT NULL,
  Length INTEGER NOT NULL DEFAULT 0,
  Length_Name VARCHAR(50) NOT NULL DEFAULT '',
  Length_Remark VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_sys_MediaType_Length ON sys_MediaType_Length (Media_Type);

CREATE TABLE m_Media (
  Media_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Media_Name VARCHAR(50) NOT NULL DEFAULT '',
  English_Name VARCHAR(100) NOT NULL DEFAULT '',
  Media_Type VARCHAR(20) NOT NULL DEFAULT '',
  Market_ID VARCHAR(30) NOT NULL DEFAULT '',
  Media_Level VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(50) NOT NULL DEFAULT '',
  Prebuy_ACN VARCHAR(20) NOT NULL DEFAULT '',
  Prebuy_Sofres VARCHAR(30) NOT NULL DEFAULT '',
  Postbuy_ACN VARCHAR(20) NOT NULL DEFAULT '',
  Postbuy_Sofres VARCHAR(30) NOT NULL DEFAULT '',
  Is_Active SMALLINT NOT NULL DEFAULT 1,
  Daypart_Flag SMALLINT NOT NULL DEFAULT 0,
  Unit INTEGER NOT NULL DEFAULT 1,
  Unit_Name1 VARCHAR(4) NOT NULL DEFAULT '',
  Unit_Name2 VARCHAR(4) NOT NULL DEFAULT '',
  Deadline VARCHAR(8) NOT NULL DEFAULT '',
  Market_Flag SMALLINT NOT NULL DEFAULT 0,
  Modify_User VARCHAR(20) NOT NULL DEFAULT '',
  Modify_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_m_Media_Type ON m_Media (Media_Type);
CREATE INDEX ix_m_Media_Market ON m_Media (Market_ID);

CREATE TABLE m_Media_Vendor (
  Media_ID VARCHAR(20) NOT NULL,
  Vendor_ID INTEGER NOT NULL,
  PRIMARY KEY (Media_ID, Vendor_ID)
);
CREATE INDEX ix_m_Media_Vendor_Vendor ON m_Media_Vendor (Vendor_ID);

CREATE TABLE m_Media_Length (
  Length_ID INTEGER NOT NULL PRIMARY KEY,
  Media_ID VARCHAR(20) NOT NULL DEFAULT '',
  Length INTEGER NOT NULL DEFAULT 0,
  Length_Name VARCHAR(30) NOT NULL DEFAULT '',
  Remark VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_m_Media_Length_Media ON m_Media_Length (Media_ID);

CREATE TABLE m_Media_Market (
  Media_ID VARCHAR(20) NOT NULL DEFAULT '',
  Market_ID VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Media_ID, Market_ID)
);

CREATE TABLE m_Material (
  Material_ID INTEGER NOT NULL PRIMARY KEY,
  Material_Name VARCHAR(50) NOT NULL DEFAULT '',
  Product_ID INTEGER NOT NULL DEFAULT 0,
  Media_Type VARCHAR(20) NOT NULL DEFAULT '',
  Length INTEGER NOT NULL DEFAULT 0,
  Length_Name VARCHAR(50) NOT NULL DEFAULT '',
  Length_Remark VARCHAR(50) NOT NULL DEFAULT '',
  Type_Code VARCHAR(50) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_m_Material_Product ON m_Material (Product_ID);

CREATE TABLE m_Material_Attach (
  ID INTEGER NOT NULL PRIMARY KEY,
  Material_ID INTEGER NOT NULL DEFAULT 0,
  File_Name VARCHAR(50) NOT NULL DEFAULT '',
  Attach_File BLOB
);
CREATE INDEX ix_m_Material_Attach ON m_Material_Attach (Material_ID);
