-- Payment vouchers to the first television vendor: one allocated over its
-- first line and part of the second, with two invoices, and one not yet
-- allocated, left for the allocation tab.
INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Account_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (2026120001, 1, '20261214', 200000, 194720, '电汇', '基本帐户', 'liuyang', 'FK-2026-0001', 0, '一月播出款', 'liuyang', '20261214');
INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (2026120001, 1, 144720, '一月全款', '20261214', 'liuyang');
INSERT INTO fa_Vendor_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (2026120001, 2, 50000, '二月预付', '20261214', 'liuyang');
INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No, Cost, Remark, Del_Flag) VALUES (2026120001, 1, 'FP-88001', 144720, '一月', 0);
INSERT INTO fa_Vendor_Balance_Invoice (Balance_ID, Item, Invoice_No, Cost, Remark, Del_Flag) VALUES (2026120001, 2, 'FP-88002', 50000, '二月预付', 0);
INSERT INTO fa_Vendor_Balance (Balance_ID, Vendor_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Account_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (2026120002, 1, '20261215', 300000, 0, '支票', '一般帐户', 'liuyang', 'FK-2026-0002', 0, '待核销', 'liuyang', '20261215');
