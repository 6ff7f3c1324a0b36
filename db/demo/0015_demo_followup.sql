-- Contact records of clients and vendors for the follow-up analyses (some
-- stamped when the demo is made, so that this month and today have counts),
-- the grants that let the salesmen see their clients there, and receipts for
-- the client account view.
INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('zhangwei', 1);
INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('lina', 2);
INSERT INTO Security_Vendor (User_ID, Vendor_ID) VALUES ('lina', 5);
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Visit_Date) VALUES (11, 1, 1, '拜访', '方案报价', 'zhangwei', '介绍年度电视套播方案,客户关注黄金时段价格', 1, '2026-11-03 10:00:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Visit_Date) VALUES (12, 1, 2, '电话', '售后服务', 'zhangwei', '确认一月投放素材的交付时间', 1, '2026-12-01 15:20:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag) VALUES (13, 1, 1, '拜访', '方案报价', 'zhangwei', '送达春节档排期表,客户原则同意', 1);
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Visit_Date) VALUES (14, 2, 3, '会议', '需求沟通', 'lina', '新车上市广播投放洽谈', 1, '2026-12-08 09:30:00');
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag) VALUES (15, 2, 3, '邮件', '售后服务', 'lina', '寄送上月播出证明', 1);
INSERT INTO crm_Visit (ID, Client_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Visit_Date) VALUES (16, 3, 4, '电话', '合同谈判', 'lina', '提醒首期款到期', 1, '2026-12-18 11:00:00');
INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag, Visit_Date) VALUES (1, 1, 1, '拜访', '需求沟通', 'wangfang', '落实一季度黄金时段资源', 1, '2026-12-02 14:00:00');
INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag) VALUES (2, 1, 1, '电话', '售后服务', 'wangfang', '核对十二月播出串联单', 1);
INSERT INTO sms_Visit (ID, Vendor_ID, Linkman, Visit_Type, Visit_Kind, User_ID, Remark, Flag) VALUES (3, 3, 2, '邮件', '初次接触', 'wangfang', '索取春节版面刊例', 1);
INSERT INTO fa_Client_Balance (Balance_ID, Account_Kind, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Pay_User, Remark, Create_User, Create_Date) VALUES (11, '基本帐户', 3, '20261215', 300000, 218960, '银行转账', 'liuyang', '首期款', 'liuyang', '20261215');
INSERT INTO fa_Client_Balance_Detail (Balance_ID, ID, Cost, Balance_Date, User_ID) VALUES (11, 5, 218960, '20261215', 'liuyang');
INSERT INTO fa_Client_Balance (Balance_ID, Account_Kind, Client_ID, Balance_Date, Cost, Cost_Balance, Pay_Kind, Pay_User, Remark, Create_User, Create_Date) VALUES (12, '基本帐户', 1, '20261215', 100000, 0, '支票', 'liuyang', '预付款', 'liuyang', '20261215');
