-- Workflow handler rules, and the lookup lists. A lookup list is edited as a
-- whole on its first column, so further columns carry defaults.
CREATE TABLE sys_Flow_Dept (
  Item SMALLINT NOT NULL,
  Dept_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (Item, Dept_ID)
);
CREATE TABLE sys_Flow_Title (
  Item SMALLINT NOT NULL,
  Title VARCHAR(50) NOT NULL,
  PRIMARY KEY (Item, Title)
);
CREATE TABLE sys_Flow_User (
  Item SMALLINT NOT NULL,
  User_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (Item, User_ID)
);
CREATE TABLE sys_Flow_Group (
  Item SMALLINT NOT NULL,
  Group_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (Item, Group_ID)
);

CREATE TABLE t_Account_Kind (
  Account_Kind VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Account_Kind ON t_Account_Kind (Account_Kind);

CREATE TABLE t_Category (
  Category_ID VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Category ON t_Category (Category_ID);

CREATE TABLE t_Chance_Level (
  Chance_Level VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Chance_Level ON t_Chance_Level (Chance_Level);

CREATE TABLE t_Chance_Status (
  Chance_Status VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Chance_Status ON t_Chance_Status (Chance_Status);

CREATE TABLE t_Client_Area (
  Client_Area VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Area ON t_Client_Area (Client_Area);

CREATE TABLE t_Client_Kind (
  Client_Kind VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Kind ON t_Client_Kind (Client_Kind);

CREATE TABLE t_Client_Level (
  Client_Level VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Level ON t_Client_Level (Client_Level);

CREATE TABLE t_Client_P1 (
  Client_P1 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_P1 ON t_Client_P1 (Client_P1);

CREATE TABLE t_Client_P2 (
  Client_P2 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_P2 ON t_Client_P2 (Client_P2);

CREATE TABLE t_Client_Payment1 (
  Payment1 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Payment1 ON t_Client_Payment1 (Payment1);

CREATE TABLE t_Client_Source (
  Client_Source VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Source ON t_Client_Source (Client_Source);

CREATE TABLE t_Client_Trade (
  Client_Trade VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Trade ON t_Client_Trade (Client_Trade);

CREATE TABLE t_Client_Type (
  Client_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Client_Type ON t_Client_Type (Client_Type);

CREATE TABLE t_Contact_Dept (
  Contact_Dept VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Contact_Dept ON t_Contact_Dept (Contact_Dept);

CREATE TABLE t_Contact_P1 (
  Contact_P1 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Contact_P1 ON t_Contact_P1 (Contact_P1);

CREATE TABLE t_Contact_P2 (
  Contact_P2 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Contact_P2 ON t_Contact_P2 (Contact_P2);

CREATE TABLE t_Contact_Title (
  Contact_Title VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Contact_Title ON t_Contact_Title (Contact_Title);

CREATE TABLE t_Contract_Type (
  Contract_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Contract_Type ON t_Contract_Type (Contract_Type);

CREATE TABLE t_Daypart_Maintain (
  Reason VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Daypart_Maintain ON t_Daypart_Maintain (Reason);

CREATE TABLE t_File_Type (
  File_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_File_Type ON t_File_Type (File_Type);

CREATE TABLE t_Invoice_Type (
  Invoice_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Invoice_Type ON t_Invoice_Type (Invoice_Type);

CREATE TABLE t_Market_Type (
  Market_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Market_Type ON t_Market_Type (Market_Type);

CREATE TABLE t_Pay_Kind (
  Pay_Kind VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Pay_Kind ON t_Pay_Kind (Pay_Kind);

CREATE TABLE t_PaymentAlterType (
  Alter_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_PaymentAlterType ON t_PaymentAlterType (Alter_Type);

CREATE TABLE t_PaymentBadType (
  Bad_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_PaymentBadType ON t_PaymentBadType (Bad_Type);

CREATE TABLE t_Program_Type (
  Program_Type VARCHAR(50) NOT NULL DEFAULT '',
  Program_Type_Name VARCHAR(100) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Program_Type ON t_Program_Type (Program_Type);

CREATE TABLE t_Project (
  Project VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Project ON t_Project (Project);

CREATE TABLE t_Project_Detail (
  Project_Detail VARCHAR(50) NOT NULL DEFAULT '',
  Project VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Project_Detail ON t_Project_Detail (Project_Detail);

CREATE TABLE t_Reason (
  Reason VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Reason ON t_Reason (Reason);

CREATE TABLE t_Spot_Type (
  Spot_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Spot_Type ON t_Spot_Type (Spot_Type);

CREATE TABLE t_Title (
  Title VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Title ON t_Title (Title);

CREATE TABLE t_Vendor_Level (
  Vendor_Level VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_Level ON t_Vendor_Level (Vendor_Level);

CREATE TABLE t_Vendor_P1 (
  Vendor_P1 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_P1 ON t_Vendor_P1 (Vendor_P1);

CREATE TABLE t_Vendor_P2 (
  Vendor_P2 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_P2 ON t_Vendor_P2 (Vendor_P2);

CREATE TABLE t_Vendor_Payment1 (
  Payment1 VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_Payment1 ON t_Vendor_Payment1 (Payment1);

CREATE TABLE t_Vendor_Source (
  Vendor_Source VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_Source ON t_Vendor_Source (Vendor_Source);

CREATE TABLE t_Vendor_Type (
  Vendor_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Vendor_Type ON t_Vendor_Type (Vendor_Type);

CREATE TABLE t_Visit_Kind (
  Visit_Kind VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Visit_Kind ON t_Visit_Kind (Visit_Kind);

CREATE TABLE t_Visit_Type (
  Visit_Type VARCHAR(50) NOT NULL DEFAULT ''
);
CREATE INDEX ix_t_Visit_Type ON t_Visit_Type (Visit_Type);
