-- Finance documents over the demo receivable lines: an adjustment, a bad
-- debt, an issued and an applied invoice application (numbers 2026113001 on).
INSERT INTO fa_Client_Alter (Alter_ID, Client_ID, Alter_Date, Alter_Kind, Cost, Status, Remark, Create_User, Create_Date) VALUES (2026113001, 2, '20261128', '折让', -2000, 0, '年末折让', 'liuyang', '20261128');
INSERT INTO fa_Client_Alter_Detail (Alter_ID, ID, Cost, Remark, Status) VALUES (2026113001, 7, -2000, '', 0);
INSERT INTO fa_Client_Bad (Bad_ID, Client_ID, Bad_Date, Bad_Kind, Cost, Status, Remark, Create_User, Create_Date) VALUES (2026113002, 3, '20261130', '无法收回', 960, 0, '尾差核销', 'liuyang', '20261130');
INSERT INTO fa_Client_Bad_Detail (Bad_ID, ID, Cost, Remark, Status) VALUES (2026113002, 6, 960, '', 0);
INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Invoice_No, Invoice_Type, Invoice_Date, Cost, Status, Summary, Invoice_Remark, Remark, Create_User, Create_Date, Audit_User, Audit_Date) VALUES (2026113003, 3, 'FP-20261130', '广告业专用发票', '20261130', 218960, 1, '首期广告费', '', '', 'liuyang', '20261129', 'liuyang', '20261130');
INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost, Remark, Status) VALUES (2026113003, 5, 218960, '', 1);
INSERT INTO fa_Client_Invoice (Invoice_ID, Client_ID, Invoice_Type, Cost, Status, Summary, Remark, Create_User, Create_Date) VALUES (2026113004, 2, '增值税专用发票', 100000, 0, '广告发布费', '分批开票', 'liuyang', '20261130');
INSERT INTO fa_Client_Invoice_Detail (Invoice_ID, ID, Cost, Remark, Status) VALUES (2026113004, 7, 100000, '', 0);
-- Finance issues invoices.
UPDATE Security_Group SET "lock" = 1 WHERE Group_ID = 'FINANCE' AND Program_ID = 'ClientInvoice';
