-- Columns the windows read and write that earlier files lacked, wider
-- texts, and the finance document numbers as whole numbers (yyyymm and a
-- four-digit serial), as their windows compare and compute them.
ALTER TABLE ad_Purchase ADD COLUMN Contract_No VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE fa_Client_Alter_Detail ADD COLUMN Status SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE fa_Client_Bad_Detail ADD COLUMN Status SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE fa_Client_Invoice_Detail ADD COLUMN Status SMALLINT NOT NULL DEFAULT 0;
ALTER TABLE fa_Client_Balance ADD COLUMN Account_Kind VARCHAR(50) NOT NULL DEFAULT '';
-- Read by the receipts tab; no window writes it.
ALTER TABLE fa_Client_Balance ADD COLUMN Invoice_No VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE fa_Vendor_App ADD COLUMN Account_Name VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE fa_Vendor_App ADD COLUMN Account_ID VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE fa_Vendor_App ADD COLUMN Bank_Name VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE s_Package ADD COLUMN Audit_Flag SMALLINT NOT NULL DEFAULT 0;
-- Which of Change, Read, Print, Lock apply to a program ("1" at positions 1-4).
ALTER TABLE sys_Program_List ADD COLUMN Include VARCHAR(4) NOT NULL DEFAULT '';
ALTER TABLE sys_User ADD COLUMN Description VARCHAR(200) NOT NULL DEFAULT '';

ALTER TABLE fa_Vendor_Balance_Invoice ALTER COLUMN Invoice_No TYPE VARCHAR(100);
ALTER TABLE s_Package_Detail ALTER COLUMN Program_Name TYPE VARCHAR(60);

ALTER TABLE fa_Client_Alter ALTER COLUMN Alter_ID TYPE BIGINT;
ALTER TABLE fa_Client_Alter_Detail ALTER COLUMN Alter_ID TYPE BIGINT;
ALTER TABLE fa_Client_Bad ALTER COLUMN Bad_ID TYPE BIGINT;
ALTER TABLE fa_Client_Bad_Detail ALTER COLUMN Bad_ID TYPE BIGINT;
ALTER TABLE fa_Client_Invoice ALTER COLUMN Invoice_ID TYPE BIGINT;
ALTER TABLE fa_Client_Invoice_Detail ALTER COLUMN Invoice_ID TYPE BIGINT;
ALTER TABLE fa_Client_Balance ALTER COLUMN Balance_ID TYPE BIGINT;
ALTER TABLE fa_Client_Balance_Detail ALTER COLUMN Balance_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_Alter ALTER COLUMN Alter_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_Alter_Detail ALTER COLUMN Alter_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_Balance ALTER COLUMN Balance_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_Balance_Detail ALTER COLUMN Balance_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_Balance_Invoice ALTER COLUMN Balance_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_App ALTER COLUMN App_ID TYPE BIGINT;
ALTER TABLE fa_Vendor_App_Detail ALTER COLUMN App_ID TYPE BIGINT;
