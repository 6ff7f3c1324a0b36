-- Contacts for the mass mail and the address labels: office addresses of
-- client and vendor contacts, postcodes and addresses where they lacked.
UPDATE sms_Vendor SET Postcode = '100045' WHERE Vendor_ID = 1;
UPDATE sms_Vendor SET Postcode = '200080' WHERE Vendor_ID = 2;
UPDATE sms_Vendor SET Postcode = '510100' WHERE Vendor_ID = 3;
UPDATE crm_Client SET Add_Invoice = '北京市朝阳区建国路88号', Postcode = '100022' WHERE Client_ID = 5 AND Add_Invoice = '';
UPDATE crm_Client SET Add_Invoice = '上海市闵行区虹梅路55号', Postcode = '201103' WHERE Client_ID = 6 AND Add_Invoice = '';
INSERT INTO crm_Contact (ID, Client_ID, Linkman, Sex, Title, Dept, Tel_Office, Mail_Office, Flag, Create_Date, Create_User) VALUES (5, 2, '许静', 2, '', '市场部', '021-58001002', 'xujing@example.com', 0, '20260108', 'lina');
INSERT INTO crm_Contact (ID, Client_ID, Linkman, Sex, Title, Dept, Tel_Office, Mail_Office, Flag, Create_Date, Create_User) VALUES (6, 4, '冯磊', 1, '', '媒介部', '010-65001001', 'fenglei@example.com', 1, '20260108', 'zhangwei');
INSERT INTO crm_Contact (ID, Client_ID, Linkman, Sex, Title, Dept, Tel_Office, Mail_Office, Flag, Create_Date, Create_User) VALUES (7, 5, '韩梅', 2, '品牌总监', '品牌部', '010-65002001', 'hanmei@example.com', 1, '20260110', 'zhangwei');
INSERT INTO sms_Contact (ID, Vendor_ID, Linkman, Name1, Dept, Sex, Title, Tel_Office, Mail_Office, Flag) VALUES (3, 2, '陆洋', 'Lu Yang', '媒介部', 1, '', '021-63001001', 'luyang@example.com', 1);
INSERT INTO sms_Contact (ID, Vendor_ID, Linkman, Name1, Dept, Sex, Title, Tel_Office, Mail_Office, Flag) VALUES (4, 1, '秦岚', 'Qin Lan', '广告部', 2, '', '010-68001002', 'qinlan@example.com', 0);
