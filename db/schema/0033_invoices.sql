-- Invoice applications, and the receivables view over order payment plans.
CREATE TABLE fa_Client_Invoice (
  Invoice_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Client_ID INTEGER NOT NULL DEFAULT 0,
  Invoice_No VARCHAR(50) NOT NULL DEFAULT '',
  Invoice_Type VARCHAR(50) NOT NULL DEFAULT '',
  Invoice_Date VARCHAR(8) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  -- 0 applied, 1 issued.
  Status SMALLINT NOT NULL DEFAULT 0,
  Summary VARCHAR(200) NOT NULL DEFAULT '',
  Invoice_Remark VARCHAR(500) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Audit_User VARCHAR(20) NOT NULL DEFAULT '',
  Audit_Date VARCHAR(8) NOT NULL DEFAULT ''
);
CREATE INDEX ix_fa_Client_Invoice_Client ON fa_Client_Invoice (Client_ID);

CREATE TABLE fa_Client_Invoice_Detail (
  Invoice_ID VARCHAR(20) NOT NULL,
  ID INTEGER NOT NULL,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (Invoice_ID, ID)
);
CREATE INDEX ix_fa_Client_Invoice_Detail_ID ON fa_Client_Invoice_Detail (ID);

-- One row per receivable line with its order's fields and the sums of the
-- finance documents on it (0, never NULL). Date_Num: days past the due date.
CREATE VIEW v_OrderPaymentDetail AS
SELECT OP.ID, OP.Order_ID, O.Client_ID, O.Product_ID, O.AE AS User_ID, O.Market_ID, O.Media_Type,
  O.Start_Date, O.End_Date, O.Contract_No, O.Contract_Date, O.Contract_Type,
  O.Project_Code AS Project, O.Project_Code, O.Client_Code, O.Pay_Remark, O.Remark AS Order_Remark,
  OP.Payment1, OP.Payment2, OP.Deadline, OP.Remark, OP.Audit_Flag, OP.Cost,
  COALESCE((SELECT SUM(A.Cost) FROM fa_Client_Alter_Detail A WHERE A.ID = OP.ID), 0) AS Cost_Alter,
  COALESCE((SELECT SUM(B.Cost) FROM fa_Client_Bad_Detail B WHERE B.ID = OP.ID), 0) AS Cost_Bad,
  COALESCE((SELECT SUM(R.Cost) FROM fa_Client_Balance_Detail R WHERE R.ID = OP.ID), 0) AS Cost_Balance,
  COALESCE((SELECT SUM(I.Cost) FROM fa_Client_Invoice_Detail I WHERE I.ID = OP.ID), 0) AS Cost_Invoice,
  CASE WHEN LENGTH(OP.Deadline) = 8 THEN
    (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 9, 2) AS INTEGER)
     + (153 * (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER) + 12 * ((14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) - 3) + 2) / 5
     + 365 * (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12)
     + (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 4
     - (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 100
     + (CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(CAST(CURRENT_DATE AS VARCHAR(10)), 6, 2) AS INTEGER)) / 12) / 400)
  - (CAST(SUBSTR(OP.Deadline, 7, 2) AS INTEGER)
     + (153 * (CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER) + 12 * ((14 - CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER)) / 12) - 3) + 2) / 5
     + 365 * (CAST(SUBSTR(OP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER)) / 12)
     + (CAST(SUBSTR(OP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER)) / 12) / 4
     - (CAST(SUBSTR(OP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER)) / 12) / 100
     + (CAST(SUBSTR(OP.Deadline, 1, 4) AS INTEGER) + 4800 - (14 - CAST(SUBSTR(OP.Deadline, 5, 2) AS INTEGER)) / 12) / 400)
  ELSE 0 END AS Date_Num
FROM ad_Order_Payment OP
INNER JOIN ad_Order O ON O.Order_ID = OP.Order_ID;
