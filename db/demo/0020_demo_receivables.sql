-- Receivables: an overdue production fee with a bad debt on it (shown red),
-- and an adjustment, an issued invoice application and two receipts on the
-- car dealer's line, so that every detail tab of the receivables list shows rows.
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (2001, 'BK261201001', '制作费', '20261130', 15000, 3, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (2002, 'BK261202001', '制作费', '20261210', 8000, 2, 1);
INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Alter_Date, Alter_Kind, Cost, Status, Remark, Create_User, Create_Date) VALUES (2001, 2, '20261212', '价格调整', 5000, 1, '追加时段', 'liuyang', '20261212');
INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost, Remark, Status) VALUES (2001, 7, 5000, '追加时段', 1);
INSERT INTO fa_Client_Bad (Bad_ID, Client_ID, Bad_Date, Bad_Kind, Cost, Status, Remark, Create_User, Create_Date) VALUES (2001, 3, '20261213', '坏帐', 3000, 1, '无法收回部分', 'liuyang', '20261213');
INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost, Remark, Status) VALUES (2001, 2001, 3000, '无法收回部分', 1);
INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Invoice_No, Invoice_Type, Invoice_Date, Cost, Status, Summary, Remark, Create_User, Create_Date) VALUES (2001, 2, 'FP-2026-2001', '增值税专用发票', '20261214', 200000, 1, '广告发布费', '', 'liuyang', '20261214');
INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost, Remark) VALUES (2001, 7, 200000, '首期');
INSERT INTO fa_Client_Balance (Balance_ID, Account_Kind, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (2001, '基本帐户', 2, '20261214', 100000, 100000, '银行转账', 'liuyang', 'PZ-2026-2001', 1, '首期', 'liuyang', '20261214');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (2001, 7, 100000, '首期', '20261214', 'liuyang');
INSERT INTO fa_Client_Balance (Balance_ID, Account_Kind, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (2002, '基本帐户', 2, '20261215', 50000.5, 50000.5, '支票', 'liuyang', 'PZ-2026-2002', 1, '二期', 'liuyang', '20261215');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (2002, 7, 50000.5, '二期', '20261215', 'liuyang');
-- The production fees come out of the orders' last instalments, so each
-- payment plan still adds up to its contract amount.
UPDATE ad_Order_Payment SET Cost = Cost - 15000 WHERE ID = 6;
UPDATE ad_Order_Payment SET Cost = Cost - 8000 WHERE ID = 7;
