-- Payment vouchers with their allocation and invoice lines, and payables
-- adjustments. Every detail line points at a payable line (ad_Purchase_Payment.ID).
-- Finance document numbers: yyyymm + 4-digit counter.
CREATE TABLE fa_Vendor_Balance (
  Balance_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Balance_Date VARCHAR(8) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  -- Sum of the allocation lines, kept by the voucher's save.
  Cost_Balance NUMERIC(18,2) NOT NULL DEFAULT 0,
  Pay_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Account_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Pay_User VARCHAR(50) NOT NULL DEFAULT '',
  Document_No VARCHAR(50) NOT NULL DEFAULT '',
  Status SMALLINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Vendor_Balance_Vendor ON fa_Vendor_Balance (Vendor_ID);

CREATE TABLE fa_Vendor_Balance_Detail (
  Balance_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Balance_Date VARCHAR(8) NOT NULL DEFAULT '',
  User_ID VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Balance_ID, ID)
);
CREATE INDEX ix_fa_Vendor_Balance_Detail_ID ON fa_Vendor_Balance_Detail (ID);

CREATE TABLE fa_Vendor_Balance_Invoice (
  Balance_ID VARCHAR(20) NOT NULL,
  Item INTEGER NOT NULL,
  Invoice_No VARCHAR(50) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Del_Flag SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (Balance_ID, Item)
);

CREATE TABLE fa_Vendor_Alter (
  Alter_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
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

-- Signed amounts.
CREATE TABLE fa_Vendor_Alter_Detail (
  Alter_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Status SMALLINT NOT NULL DEFAULT 0,
  Audit_Flag SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (Alter_ID, ID)
);
CREATE INDEX ix_fa_Vendor_Alter_Detail_ID ON fa_Vendor_Alter_Detail (ID);
