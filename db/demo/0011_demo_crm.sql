-- The client workspace's own rows for the beverage client of 张伟: contact
-- records (one of them this week's), a document, a receipt that pays part of
-- its order's receivable and the owner change that gave the client to him.
UPDATE crm_Client SET Date1 = '20261218', Date2 = '2026-12-01 10:00:00', Date3 = '2026-12-14 15:30:00', Client_Group = '清泉集团', Web = 'www.example.com', Remark = '年度重点客户' WHERE Client_ID = 1;
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (1, 1, 1, '拜访', '初次接触', 'zhangwei', '介绍明年一季度电视投放方案,客户关注黄金剧场时段。', 1, 0, '2026-12-01 10:00:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (2, 1, 2, '电话', '需求沟通', 'zhangwei', '确认二月排期,客户要求补充收视数据。', 1, 0, '2026-12-14 15:30:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (3, 2, 3, '电话', '初次接触', 'lina', '约定下周面谈新车上市推广。', 1, 0, '2026-12-10 09:00:00');
INSERT INTO crm_File (ID, Client_ID, Chance_ID, File_Path, File_Name, File_Type, Create_User, Create_Date, Remark) VALUES (1, 1, 0, '/home/shared/清泉/2027一季度投放方案.docx', '2027一季度投放方案', '方案', 'zhangwei', '20261201', '');
INSERT INTO fa_Client_Balance (Balance_ID, Account_Kind, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Pay_User, Document_No, Status, Remark, Create_User, Create_Date) VALUES (1, '基本帐户', 1, '20261215', 100000, 100000, '银行转账', 'liuyang', 'PZ-2026-001', 1, '首笔预付', 'liuyang', '20261215');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Remark, Balance_Date, User_ID) VALUES (1, 4, 100000, '', '20261215', 'liuyang');
INSERT INTO crm_Client_Change (Client_ID, User_1, User_2, Change_Date, Remark) VALUES (1, 'lina', 'zhangwei', '20260301', '区域调整');
