-- Payment applications over the demo payable lines: one audited, one waiting
-- for audit (numbers 2026115001 on).
INSERT INTO t_Pay_Kind (Pay_Kind) SELECT '电汇' WHERE NOT EXISTS (SELECT * FROM t_Pay_Kind WHERE Pay_Kind = '电汇');
INSERT INTO t_Pay_Kind (Pay_Kind) SELECT '支票' WHERE NOT EXISTS (SELECT * FROM t_Pay_Kind WHERE Pay_Kind = '支票');
INSERT INTO fa_Vendor_App (App_ID, Vendor_ID, Pay_Date, Pay_Kind, Cost, Status, Remark, Create_User, Create_Date, Audit_User, Audit_Date, Account_Name, Account_ID, Bank_Name) VALUES (2026115001, 1, '20261220', '电汇', 100000, 1, '一月首付', 'liuyang', '20261125', 'liuyang', '20261126', '京华电视台广告部', '6222 0200 1234 5678', '工商银行');
INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost, Remark, Status) VALUES (2026115001, 1, 100000, '', 1);
INSERT INTO fa_Vendor_App (App_ID, Vendor_ID, Pay_Date, Pay_Kind, Cost, Status, Remark, Create_User, Create_Date, Audit_User, Audit_Date, Account_Name, Account_ID, Bank_Name) VALUES (2026115002, 1, '20270131', '支票', 340200, 0, '', 'liuyang', '20261130', '', '', '京华电视台广告部', '6222 0200 1234 5678', '工商银行');
INSERT INTO fa_Vendor_App_Detail (App_ID, ID, Cost, Remark, Status) VALUES (2026115002, 3, 340200, '', 0);
-- Finance audits payment applications.
UPDATE Security_Group SET "lock" = 1 WHERE Group_ID = 'FINANCE' AND Program_ID = 'VendorApply';
