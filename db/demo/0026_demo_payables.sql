-- Payables: purchase orders of three more vendors with payable lines, audited
-- and not, one due long ago, and an adjustment on one of them, so that the
-- payables list, its picker and the adjustment list show rows.
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Vendor_NO, Payment_Deadline, Pay_Remark) VALUES ('ME261205001', 'BK261203001', 2, '202612', '20261201', '20261231', 60, 0, 48000, 48000, 'HS-2026-118', '20261231', '月结');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Vendor_NO, Payment_Deadline) VALUES ('ME261206001', 'BK261207001', 3, '202611', '20261101', '20261130', 8, 0, 96000, 96000, 'NF-2026-077', '20261215');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Vendor_NO, Payment_Deadline) VALUES ('ME261207001', 'BK261208001', 5, '202701', '20270101', '20270131', 30, 0, 150000, 150000, 'CS-2027-003', '20270215');
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2601, 'ME261205001', '预付款', '20261120', 14400, '合同签订后付30%', 1, 1);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2602, 'ME261205001', '尾款', '20270110', 33600, '', 2, 1);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2603, 'ME261206001', '首期款', '20261010', 48000, '逾期', 1, 1);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2604, 'ME261206001', '尾款', '20261215', 48000, '', 2, 0);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2605, 'ME261207001', '预付款', '20261220', 50000, '', 1, 1);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, Remark, "row", Audit_Flag) VALUES (2606, 'ME261207001', '尾款', '20270215', 100000, '', 2, 0);
INSERT INTO fa_Vendor_Alter (Alter_ID, Vendor_ID, Alter_Date, Alter_Kind, Cost, Status, Remark, Create_User, Create_Date) VALUES (2026120001, 3, '20261212', '金额调整', -2000, 0, '刊登位置调整', 'liuyang', '20261212');
INSERT INTO fa_Vendor_Alter_Detail (Alter_ID, ID, Cost, Remark, Status) VALUES (2026120001, 2603, -2000, '刊登位置调整', 0);
