-- A payables adjustment of the first television vendor: a discount lowering
-- what is owed on its second line, so the generic list "PayAlter" shows a row.
INSERT INTO fa_Vendor_Alter (Alter_ID, Vendor_ID, Alter_Date, Alter_Kind, Cost, Status, Remark, Create_User, Create_Date, Audit_User, Audit_Date) VALUES ('2026110001', 1, '20261130', '折让', -2320, 0, '二月折让', 'liuyang', '20261130', '', '');
INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost, Remark, Status) VALUES ('2026110001', 2, -2320, '媒体折让', 0);
