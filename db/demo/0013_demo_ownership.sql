-- Clients for the ownership windows: pending claims with owners, a free
-- client, names that overlap for the conflict query, collaborators and the
-- sales group's right to set protection grades.
INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Level, Client_Type, Client_Trade, Client_Kind, Create_User, Create_Date, Checked_Flag, Province, City) VALUES (5, '清泉矿泉水有限公司', 'HQ', 'B级', '直接客户', '食品饮料', '', 'zhangwei', '20260110', 0, 11, 1101);
INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Level, Client_Type, Client_Trade, Client_Kind, Create_User, Create_Date, Checked_Flag, Province, City) VALUES (6, '远航物流有限公司', 'SH', 'C级', '直接客户', '其他', '', 'lina', '20260112', 0, 31, 3101);
INSERT INTO crm_Client (Client_ID, Client_Name, Company_ID, Client_Level, Client_Type, Client_Trade, Client_Kind, Create_User, Create_Date, Checked_Flag, Province, City) VALUES (7, '金桥家居广场商贸中心', 'HQ', 'D级', '直接客户', '房地产', '', '', '20260115', 0, 44, 4401);
INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('zhangwei', 5);
INSERT INTO Security_Client (User_ID, Client_ID) VALUES ('zhangwei', 6);
INSERT INTO crm_Client_Change (Client_ID, User_1, User_2, Change_Date, Remark) VALUES (5, '', 'zhangwei', '20260110', '');
INSERT INTO crm_Client_Change (Client_ID, User_1, User_2, Change_Date, Remark) VALUES (6, '', 'lina', '20260112', '');
INSERT INTO Security_Group (Group_ID, Program_ID, Change, "read", Print, "lock") VALUES ('SALES', 'ClientLevel', 1, 0, 0, 0);
