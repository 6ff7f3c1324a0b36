-- Payment applications, and the payables view over purchase payment plans.
CREATE TABLE fa_Vendor_App (
  App_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Pay_Date VARCHAR(8) NOT NULL DEFAULT '',
  Pay_Kind VARCHAR(50) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Status SMALLINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Vendor_App_Vendor ON fa_Vendor_App (Vendor_ID);

CREATE TABLE fa_Vendor_App_Detail (
  App_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  Status SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (App_ID, ID)
);
CREATE INDEX ix_fa_Vendor_App_Detail_ID ON fa_Vendor_App_Detail (ID);

-- One row per payable line. Date_Num: days past the due date (negative
-- before it; 0 without a due date), counted as day numbers of "yyyymmdd"
-- texts so that the same SQL runs on both databases.
CREATE VIEW v_VendorPaymentDetail AS
SELECT PP.ID, PP.Purchase_ID, P.Order_ID, P.Order_Month, P.Start_Date, P.End_Date,
  PP.Deadline, PP.Payment1, PP.Payment2, P.Vendor_NO AS Vendor_No, O.Contract_No,
  COALESCE(C.Company_ID, '') AS Company_ID, P.Vendor_ID, COALESCE(V.Vendor_Name, '') AS Vendor_Name,
  PP.Remark AS Pay_Remark, O.Remark, PP.Audit_Flag, PP.Cost,
  COALESCE((SELECT SUM(A.Cost) FROM fa_Vendor_Alter_Detail A WHERE A.ID = PP.ID), 0) AS Cost_Alter,
  COALESCE((SELECT SUM(B.Cost) FROM fa_Vendor_Balance_Detail B WHERE B.ID = PP.ID), 0) AS Cost_Balance,
  COALESCE((SELECT SUM(X.Cost) FROM fa_Vendor_App_Detail X WHERE X.ID = PP.ID), 0) AS Cost_App,
  CASE WHEN LENGTH(PP.Deadline) = 8 THEN
    (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 9, 2) AS INTEGER)
     + (153 * (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER) + 12 * ((14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) - 3) + 2) / 5
     + 365 * (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12)
     + (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 4
     - (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 100
     + (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 400)
  - (CAST(SUBSTR(PP.Deadline, 7, 2) AS INTEGER)
     + (153 * (CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER) + 12 * ((14 - CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER)) / 12) - 3) + 2) / 5
     + 365 * (CAST(SUBSTR(PP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER)) / 12)
     + (CAST(SUBSTR(PP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER)) / 12) / 4
     - (CAST(SUBSTR(PP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER)) / 12) / 100
     + (CAST(SUBSTR(PP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(PP.Deadline, 5, 2) AS INTEGER)) / 12) / 400)
  ELSE 0 END AS Date_Num
FROM ad_Purchase_Payment PP
INNER JOIN ad_Purchase P ON P.Purchase_ID = PP.Purchase_ID
LEFT JOIN ad_Order O ON O.Order_ID = P.Order_ID
LEFT JOIN crm_Client C ON C.Client_ID = O.Client_ID
LEFT JOIN sms_Vendor V ON V.Vendor_ID = P.Vendor_ID;
