-- Clients with their contacts, contact records and documents.
-- Keys that the old database generated on insert are max + 1 computed by the
-- program inside its transaction (the same on both databases).
CREATE TABLE crm_Client (
  Client_ID INTEGER NOT NULL PRIMARY KEY,
  Client_Name VARCHAR(100) NOT NULL DEFAULT '',
  Company_ID VARCHAR(20) NOT NULL DEFAULT '',
  Client_Group VARCHAR(30) NOT NULL DEFAULT '',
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
  -- The owner; empty for a client that belongs to nobody.
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  -- Next contact date; first and last contact stamps.
  Date1 VARCHAR(8) NOT NULL DEFAULT '',
  Date2 TIMESTAMP,
  Date3 TIMESTAMP,
  Is_Active SMALLINT NOT NULL DEFAULT 1,
  Fact SMALLINT NOT NULL DEFAULT 0,
  Client_Level VARCHAR(50) NOT NULL DEFAULT '',
  Client_Source VARCHAR(50) NOT NULL DEFAULT '',
  Client_Type VARCHAR(50) NOT NULL DEFAULT '',
  Client_Trade VARCHAR(50) NOT NULL DEFAULT '',
  Client_Area VARCHAR(50) NOT NULL DEFAULT '',
  Client_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Province INTEGER NOT NULL DEFAULT 0,
  City INTEGER NOT NULL DEFAULT 0,
  Client_P1 VARCHAR(50) NOT NULL DEFAULT '',
  Client_P2 VARCHAR(50) NOT NULL DEFAULT '',
  Client_P3 VARCHAR(20) NOT NULL DEFAULT '',
  Client_P4 VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Checked_Flag SMALLINT NOT NULL DEFAULT 0,
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT '',
  IconFileType VARCHAR(10) NOT NULL DEFAULT '',
  IconFile BLOB
);
CREATE INDEX ix_crm_Client_Name ON crm_Client (Client_Name);
CREATE INDEX ix_crm_Client_Owner ON crm_Client (Create_User);
CREATE INDEX ix_crm_Client_Company ON crm_Client (Company_ID);

CREATE TABLE crm_Contact (
  ID INTEGER NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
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
CREATE INDEX ix_crm_Contact_Client ON crm_Contact (Client_ID);

-- Contact records; Linkman is the ID of the crm_Contact row met.
CREATE TABLE crm_Visit (
  ID INTEGER NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Linkman INTEGER NOT NULL DEFAULT 0,
  Visit_Type VARCHAR(20) NOT NULL DEFAULT '',
  Visit_Kind VARCHAR(20) NOT NULL DEFAULT '',
  User_ID VARCHAR(20) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Flag SMALLINT NOT NULL DEFAULT 1,
  Chance_ID INTEGER NOT NULL DEFAULT 0,
  Visit_Date TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX ix_crm_Visit_Client ON crm_Visit (Client_ID);
CREATE INDEX ix_crm_Visit_Chance ON crm_Visit (Chance_ID);
CREATE INDEX ix_crm_Visit_Date ON crm_Visit (Visit_Date);

-- Related documents, registered by path.
CREATE TABLE crm_File (
  ID INTEGER NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Chance_ID INTEGER NOT NULL DEFAULT 0,
  File_Path VARCHAR(255) NOT NULL DEFAULT '',
  File_Name VARCHAR(100) NOT NULL DEFAULT '',
  File_Type VARCHAR(50) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Remark VARCHAR(200) NOT NULL DEFAULT ''
);
CREATE INDEX ix_crm_File_Client ON crm_File (Client_ID);

-- Client information with the names of its province, city, company and owner.
CREATE VIEW v_ClientInfo AS
SELECT C.Client_ID, C.Client_Name, C.Company_ID, COALESCE(Co.Company_Name, '') AS Company_Name,
  C.Client_Group, C.Add_Register, C.Add_Invoice, C.PostCode, C.Web, C.Corporation, C.Mail,
  C.Tel, C.Fax, C.Account_ID, C.Account_Name, C.Bank_Name, C.Business_Licence, C.Tax_NO,
  C.Create_User, COALESCE(U.User_Name, '') AS User_Name, C.Create_Date, C.Date1, C.Date2, C.Date3,
  C.Is_Active, C.Fact, C.Client_Level, C.Client_Source, C.Client_Type, C.Client_Trade,
  C.Client_Area, C.Client_Kind, C.Province, COALESCE(P.Province_Name, '') AS Province_Name,
  C.City, COALESCE(Ci.City_Name, '') AS City_Name,
  C.Client_P1, C.Client_P2, C.Client_P3, C.Client_P4, C.Remark, C.Checked_Flag
FROM crm_Client C
LEFT JOIN m_Company Co ON Co.Company_ID = C.Company_ID
LEFT JOIN sys_User U ON U.User_ID = C.Create_User
LEFT JOIN m_Province P ON P.Province = C.Province
LEFT JOIN m_City Ci ON Ci.City = C.City;
