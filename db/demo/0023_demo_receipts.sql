-- Receipts: one of the car dealer's written off over two of its lines, and
-- one of the property group's not yet written off, left for the write-off tab.
INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Account_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (4001, 2, '20261215', 200000, 158000, '电汇', '基本帐户', 'liuyang', 'PZ-2026-4001', 0, '十二月回款', 'liuyang', '20261215');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (4001, 7, 150000, '冲首期', '20261215', 'liuyang');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (4001, 2002, 8000, '制作费', '20261215', 'liuyang');
INSERT INTO fa_Client_Balance (Balance_ID, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Account_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (4002, 3, '20261215', 100000, 0, '支票', '一般帐户', 'liuyang', 'PZ-2026-4002', 0, '待核销', 'liuyang', '20261215');
