-- Sales opportunities of the demo clients, with the levels and states the
-- settings already hold.
INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, Cost, Flag, Chance_Info, Create_Date, Create_User, Remark) VALUES (101, 1, '夏季饮品电视投放', '高', '跟进中', '20270301', 850000, 0, '新品上市,黄金时段套装', '20261120', 'zhangwei', '');
INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, Cost, Flag, Chance_Info, Create_Date, Create_User, Remark) VALUES (102, 1, '春节贺岁广告', '中', '已成交', '20270115', 320000, 1, '除夕前两周集中播出', '20261015', 'zhangwei', '合同已签');
INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, Cost, Flag, Chance_Info, Create_Date, Create_User, Remark) VALUES (103, 2, '新车型上市推广', '高', '跟进中', '20270410', 1200000, 0, '电视与报纸联合投放', '20261201', 'lina', '');
INSERT INTO crm_Client_Chance (ID, Client_ID, Subject, Chance_Level, Chance_Status, Chance_Date, Cost, Flag, Chance_Info, Create_Date, Create_User, Remark) VALUES (104, 3, '楼盘开盘户外广告', '低', '已放弃', '', 150000, 0, '预算转投网络', '20260920', 'lina', '');
