-- Vendors for the vendor audit and the name conflict query: two awaiting
-- audit whose names overlap those of audited vendors, and an inactive one
-- that neither window lists.
INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Vendor_Level, Vendor_Type, Add_Invoice, Tel, Create_User, Create_Date, Checked_Flag, Is_Active, Province, City, Remark) VALUES (21, '京华电视台经济频道', 'HQ', 'B级', '电视台', '北京市西城区复兴门外大街2号', '010-68002000', 'wangfang', '20260210', 0, 1, 11, 1101, '新登记');
INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Vendor_Level, Vendor_Type, Add_Invoice, Tel, Create_User, Create_Date, Checked_Flag, Is_Active, Province, City, Remark) VALUES (22, '南方日报社发行部', 'HQ', 'A级', '报社', '广州市越秀区东风东路291号', '020-87002000', 'wangfang', '20260211', 0, 1, 44, 4401, '');
INSERT INTO sms_Vendor (Vendor_ID, Vendor_Name, Company_ID, Vendor_Level, Vendor_Type, Add_Invoice, Tel, Create_User, Create_Date, Checked_Flag, Is_Active, Province, City, Remark) VALUES (23, '京华电视台旧广告部', 'HQ', 'B级', '电视台', '北京市西城区复兴门外大街1号', '010-68001001', 'wangfang', '20200105', 1, 0, 11, 1101, '已停用');
-- The media group audits vendors: Change without Read (with both the audit
-- is read-only).
UPDATE Security_Group SET "read" = 0 WHERE Group_ID = 'MEDIA' AND Program_ID = 'VendorCheck';
