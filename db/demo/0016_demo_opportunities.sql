-- Quotes, documents and follow-up records of the demo opportunities, so
-- that each tab of the opportunity window shows rows.
INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) VALUES (1, 101, '黄金时段套装报价', 820000, '含首播两周', '20261125', 'zhangwei');
INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) VALUES (2, 101, '套装调整报价', 780000, '减少午间时段', '20261210', 'zhangwei');
INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) VALUES (3, 102, '贺岁广告报价', 320000, '', '20261020', 'zhangwei');
INSERT INTO crm_Client_Quote (ID, Chance_ID, Subject, Cost, Remark, Create_Date, Create_User) VALUES (4, 103, '电视报纸联合报价', 1150000, '报纸整版两期', '20261205', 'lina');
INSERT INTO crm_File (ID, Client_ID, Chance_ID, File_Path, File_Name, File_Type, Create_User, Create_Date, Remark) VALUES (11, 1, 101, '/home/shared/清泉/夏季饮品投放方案.docx', '夏季饮品投放方案', '方案', 'zhangwei', '20261122', '');
INSERT INTO crm_File (ID, Client_ID, Chance_ID, File_Path, File_Name, File_Type, Create_User, Create_Date, Remark) VALUES (12, 2, 103, '/home/shared/远航/新车型推广排期.xlsx', '新车型推广排期', '排期', 'lina', '20261203', '初稿');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (21, 1, 1, '拜访', '方案报价', 'zhangwei', '递交夏季饮品投放报价,客户希望压缩午间时段预算。', 1, 101, '2026-11-26 14:00:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (22, 1, 2, '电话', '需求沟通', 'zhangwei', '确认调整后的报价,等待客户内部审批。', 1, 101, '2026-12-11 10:30:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Chance_ID, Visit_Date) VALUES (23, 2, 3, '会议', '合同谈判', 'lina', '联合投放报价面谈,客户要求报纸版面前置。', 1, 103, '2026-12-07 15:00:00');
