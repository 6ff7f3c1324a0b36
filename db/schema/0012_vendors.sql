-- Vendors with their contacts, contact records, documents and owner changes.
CREATE TABLE sms_Vendor (
  Vendor_ID INTEGER NOT NULL PRIMARY KEY,
  Vendor_Name VARCHAR(100) NOT NULL DEFAULT '',
  Company_ID VARCHAR(20) NOT NULL DEFAULT '',
  Vendor_Group VARCHAR(30) NOT NULL DEFAULT '',
  Add_Register VARCHAR(200) NOT NULL DEFAULT '',
  Add_Invoice VARCHAR(200) NOT NULL DEFAULT '',
  PostCode VARCHAR(6) NOT NULL DEFAULT '',
  Web VARCHAR(30) NOT NULL DEFAULT '',
  Corporation VARCHAR(30) NOT NULL DEFAULT '',
  Mail VARCHAR(30) NOT NULL DEFAULT '',
  Tel VARCHAR(30) NOT NULL DEFAULT '',
  Fax VARCHAR(30) NOT NULL DEFAULT '',
  Account_ID VARCHAR(50) NOT NULL DEFAULT '',
  Account_Name VARCHAR(50) NOT NULL DEFAULT '',
  Bank_Name VARCHAR(30) NOT NULL DEFAULT '',
  Business_Licence VARCHAR(30) NOT NULL DEFAULT '',
  Tax_NO VARCHAR(30) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Date1 VARCHAR(8) NOT NULL DEFAULT '',
  Date2 TIMESTAMP,
  Date3 TIMESTAMP,
  Is_Active SMALLINT NOT NULL DEFAULT 1,
  Fact SMALLINT NOT NULL DEFAULT 0,
  Vendor_Level VARCHAR(50) NOT NULL DEFAULT '',
  Vendor_Source VARCHAR(50) NOT NULL DEFAULT '',
  Vendor_Type VARCHAR(50) NOT NULL DEFAULT '',
  Province INTEGER NOT NULL DEFAULT 0,
  City INTEGER NOT NULL DEFAULT 0,
  Vendor_P1 VARCHAR(50) NOT NULL DEFAULT '',
  Vendor_P2 VARCHAR(50) NOT NULL DEFAULT '',
  Vendor_P3 VARCHAR(20) NOT NULL DEFAULT '',
  Vendor_P4 VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Checked_Flag SMALLINT NOT NULL DEFAULT 0,
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT '',
  IconFileType VARCHAR(10) NOT NULL DEFAULT '',
  IconFile BLOB
);
CREATE INDEX ix_sms_Vendor_Name ON sms_Vendor (Vendor_Name);
CREATE INDEX ix_sms_Vendor_Owner ON sms_Vendor (Create_User);

CREATE TABLE sms_Contact (
  ID INTEGER NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Linkman VARCHAR(30) NOT NULL DEFAULT '',
  Sex SMALLINT NOT NULL DEFAULT 0,
  Name1 VARCHAR(30) NOT NULL DEFAULT '',
  Brithday VARCHAR(8) NOT NULL DEFAULT '',
  Dept VARCHAR(30) NOT NULL DEFAULT '',
  Title VARCHAR(30) NOT NULL DEFAULT '',
  Tel_Office VARCHAR(30) NOT NULL DEFAULT '',
  Tel_House VARCHAR(30) NOT NULL DEFAULT '',
  Mail_Office VARCHAR(50) NOT NULL DEFAULT '',
  Mail_Private VARCHAR(50) NOT NULL DEFAULT '',
  Address VARCHAR(100) NOT NULL DEFAULT '',
  Postcode VARCHAR(6) NOT NULL DEFAULT '',
  OICQ VARCHAR(20) NOT NULL DEFAULT '',
  MSN VARCHAR(50) NOT NULL DEFAULT '',
  Flag SMALLINT NOT NULL DEFAULT 0,
  Contact_P1 VARCHAR(20) NOT NULL DEFAULT '',
  Contact_P2 VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_sms_Contact_Vendor ON sms_Contact (Vendor_ID);

CREATE TABLE sms_Visit (
  ID INTEGER NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Linkman INTEGER NOT NULL DEFAULT 0,
  Visit_Type VARCHAR(20) NOT NULL DEFAULT '',
  Visit_Kind VARCHAR(20) NOT NULL DEFAULT '',
  User_ID VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Flag SMALLINT NOT NULL DEFAULT 1,
  Chance_ID INTEGER NOT NULL DEFAULT 0,
  Visit_Date TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX ix_sms_Visit_Vendor ON sms_Visit (Vendor_ID);
CREATE INDEX ix_sms_Visit_Date ON sms_Visit (Visit_Date);

CREATE TABLE sms_File (
  ID INTEGER NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Chance_ID INTEGER NOT NULL DEFAULT 0,
  File_Path VARCHAR(255) NOT NULL DEFAULT '',
  File_Name VARCHAR(100) NOT NULL DEFAULT '',
  File_Type VARCHAR(50) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_sms_File_Vendor ON sms_File (Vendor_ID);

-- Owner changes of a vendor; no key.
CREATE TABLE sms_Vendor_Change (
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  User_1 VARCHAR(20) NOT NULL DEFAULT '',
  User_2 VARCHAR(20) NOT NULL DEFAULT '',
  Change_Date VARCHAR(8) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_sms_Vendor_Change ON sms_Vendor_Change (Vendor_ID);

CREATE VIEW v_VendorInfo AS
SELECT V.Vendor_ID, V.Vendor_Name, V.Company_ID, COALESCE(Co.Company_Name, '') AS Company_Name,
  V.Vendor_Group, V.Add_Register, V.Add_Invoice, V.PostCode, V.Web, V.Corporation, V.Mail,
  V.Tel, V.Fax, V.Account_ID, V.Account_Name, V.Bank_Name, V.Business_Licence, V.Tax_NO,
  V.Create_User, COALESCE(U.User_Name, '') AS User_Name, V.Create_Date, V.Date1, V.Date2, V.Date3,
  V.Is_Active, V.Fact, V.Vendor_Level, V.Vendor_Source, V.Vendor_Type,
  V.Province, COALESCE(P.Province_Name, '') AS Province_Name,
  V.City, COALESCE(Ci.City_Name, '') AS City_Name,
  V.Vendor_P1, V.Vendor_P2, V.Vendor_P3, V.Vendor_P4, V.Remark, V.Checked_Flag
FROM sms_Vendor V
LEFT JOIN m_Company Co ON Co.Company_ID = V.Company_ID
LEFT JOIN sys_User U ON U.User_ID = V.Create_User
LEFT JOIN m_Province P ON P.Province = V.Province
LEFT JOIN m_City Ci ON Ci.City = V.City;
