-- BK261211001: 远航SUV on 京华卫视 in the second half of January, entered by 李娜, booked by
-- 王芳 and waiting for her at the slot audit with neither line audited yet: six spots in the
-- morning news slot on the launch day 20 January, one each weekday after it, and one in the drama
-- slot on each weekend day. On the launch day the morning news slot's audited load and this
-- order's spots together run past its capacity: auditing that line turns the day red.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_No, Contract_Type, Contract_Flag, Contract_Date, Buyer, AE, Payment_Deadline, Tax, GRPs, Spots, Cost, Cost_Net, Cost_Media, Order_Status, Next_Item, User_Name, Create_User, Create_Date, Modify_User, Modify_Date, Purchase_Flag) VALUES ('BK261211001', 'BJ', '电视', 2, 3, '20270120', '20270131', 'HT-2027-004', '现金', 1, '20261211', 'wangfang', 'lina', '20270115', 0.06, 31.3, 17, 262400, 262400, 177120, 2, 3, '王芳', 'lina', '20261211', 'lina', '20261211', 1);
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261211001', 'A', 2, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (9, 'BK261211001', '全款', '20270115', 262400, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (11, 'BK261211001', 2, 'BTV1', 1, 1, 0, '0655', '0700', '早间新闻前', '新闻', 'A1', '一二三四五..', 'A', 2, 30, '京广审2026-002', 16000, 0.8, 12800, 9600, 0.9, 8640, 1.3);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (12, 'BK261211001', 3, 'BTV1', 1, 3, 0, '1930', '2000', '黄金剧场', '电视剧', 'B1', '.....六日', 'A', 2, 30, '京广审2026-002', 30000, 0.8, 24000, 18000, 0.9, 16200, 3.6);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 3, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 4, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 5, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270120', 6, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270121', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270122', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270125', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270126', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270127', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270128', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (11, '20270129', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (12, '20270123', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (12, '20270124', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (12, '20270130', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (12, '20270131', 1, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID, Audit_Flag) VALUES ('BK261211001', 1, 'lina', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261211001', 2, 1, 'wangfang', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID) VALUES ('BK261211001', 3, 2, 'wangfang');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261211001', '李娜,李娜,王芳', '2026-12-11 10:05:26  李娜 建立订单
2026-12-11 15:22:26  李娜 通过审核,处理意见:新车上市首日加密,请预订
2026-12-14 09:39:26  王芳 通过审核,处理意见:已预订,请审核时段');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net) VALUES ('ME261211001', 'BK261211001', 1, '202701', '20270120', '20270131', 17, 31.3, 177120, 177120);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (10, 'Order', 'BK261211001', '销售订单处理 订单号:BK261211001,提交人员:李娜.', 'wangfang', '2026-12-11 15:22:26', '2026-12-11 15:22:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (11, 'Order', 'BK261211001', '销售订单处理 订单号:BK261211001,提交人员:王芳.', 'wangfang', '2026-12-14 09:39:26', '2026-12-14 09:39:26', 1);
