-- Six advertising orders of January and February 2027 on the demo media at
-- different stages of the demo workflow: two just entered, one waiting for
-- the media group at the booking step, one booked and waiting for finance at
-- the payment audit, one completed, one locked at entry. With them their
-- versions, payment plans, lines, spots per day, handlers, flow logs and
-- messages, and the purchase orders the booking step made with their payable
-- plans. The rows are what the order editor, the workflow and the
-- purchase-order generation wrote for these orders on a fresh demo database,
-- so header and purchase totals are theirs.

-- The time slots and the rate card run on into 2027, with the capacity of each slot
-- per day for January to March 2027 (every slot runs on all seven weekdays), and
-- in December 2026 of the two slots the package order of December airs on.
UPDATE s_Daypart SET End_Date = '20271231' WHERE Daypart_ID BETWEEN 1 AND 9 AND End_Date = '20261231';
UPDATE s_Ratecard SET End_Date = '20271231' WHERE Ratecard_ID = 'RA260105001';
INSERT INTO s_Daypart_Length (Daypart_ID, "date", Length, Length_Append)
  SELECT P.Daypart_ID, M.Month || D.Day, P.Length, 0
  FROM s_Daypart P
  CROSS JOIN (SELECT '202612' AS Month UNION ALL SELECT '202701' UNION ALL SELECT '202702' UNION ALL SELECT '202703') M
  CROSS JOIN (SELECT '01' AS Day UNION ALL SELECT '02' UNION ALL SELECT '03' UNION ALL SELECT '04' UNION ALL SELECT '05'
              UNION ALL SELECT '06' UNION ALL SELECT '07' UNION ALL SELECT '08' UNION ALL SELECT '09' UNION ALL SELECT '10'
              UNION ALL SELECT '11' UNION ALL SELECT '12' UNION ALL SELECT '13' UNION ALL SELECT '14' UNION ALL SELECT '15'
              UNION ALL SELECT '16' UNION ALL SELECT '17' UNION ALL SELECT '18' UNION ALL SELECT '19' UNION ALL SELECT '20'
              UNION ALL SELECT '21' UNION ALL SELECT '22' UNION ALL SELECT '23' UNION ALL SELECT '24' UNION ALL SELECT '25'
              UNION ALL SELECT '26' UNION ALL SELECT '27' UNION ALL SELECT '28' UNION ALL SELECT '29' UNION ALL SELECT '30'
              UNION ALL SELECT '31') D
  WHERE P.Daypart_ID BETWEEN 1 AND 9 AND (M.Month <> '202702' OR D.Day <= '28')
    AND (M.Month <> '202612' OR P.Daypart_ID IN (2, 3));
-- Versions the orders air: a television spot and a press ad for 金桥江景苑,
-- a radio spot for 远航SUV.
INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Media_Type, Length, Length_Name, Type_Code) VALUES (3, '金桥江景苑-样板间篇', 4, '电视', 15, '15秒', '京广审2026-003');
INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Media_Type, Length, Length_Name, Type_Code) VALUES (4, '远航SUV-电台篇', 3, '广播', 30, '30秒', '沪广审2026-004');
INSERT INTO m_Material (Material_ID, Material_Name, Product_ID, Media_Type, Length, Length_Name, Type_Code) VALUES (5, '金桥江景苑-开盘篇', 4, '报纸', 4, '半版', '粤广审2026-005');

-- BK261201001: booked across January and February (two purchase orders with their payable
-- plans), resource audit passed, locked, waiting for 刘洋 (finance) at the payment audit.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_No, Contract_Type, Contract_Flag, Contract_Date, Buyer, AE, Agency_Comm, Tax, GRPs, Spots, Cost, Cost_Net, Cost_Media, Order_Status, Next_Item, Lock_Status, User_Name, Create_User, Create_Date, Modify_User, Modify_Date, Purchase_Flag) VALUES ('BK261201001', 'BJ', '电视', 3, 4, '20270115', '20270215', 'HT-2027-001', '现金', 1, '20261201', 'wangfang', 'zhangwei', 0.15, 0.06, 94.4, 42, 437920, 437920, 257040, 4, 5, 1, '刘洋', 'zhangwei', '20261201', 'zhangwei', '20261201', 1);
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261201001', 'A', 3, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (5, 'BK261201001', '首期款', '20261220', 218960, 1, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (6, 'BK261201001', '尾款', '20270131', 218960, 2, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (7, 'BK261201001', 2, 'BTV1', 1, 1, 1, '0655', '0700', '早间新闻前', '新闻', 'A1', '一二三四五..', 'A', 3, 15, '京广审2026-003', 8000, 0.8, 6400, 4800, 0.9, 4320, 1.2);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (8, 'BK261201001', 3, 'BTV1', 1, 3, 1, '1930', '2000', '黄金剧场', '电视剧', 'B1', '.....六日', 'A', 3, 15, '京广审2026-003', 15000, 0.8, 12000, 9000, 0.9, 8100, 3.4);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270115', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270118', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270119', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270120', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270121', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270122', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270125', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270126', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270127', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270128', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270129', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270201', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270202', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270203', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270204', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270205', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270208', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270209', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270210', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270211', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270212', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (7, '20270215', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270116', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270116', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270117', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270117', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270123', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270123', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270124', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270124', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270130', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270130', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270131', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270131', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270206', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270206', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270207', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270207', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270213', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270213', 2, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270214', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (8, '20270214', 2, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID, Audit_Flag) VALUES ('BK261201001', 1, 'zhangwei', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261201001', 2, 1, 'wangfang', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261201001', 3, 2, 'wangfang', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261201001', 4, 3, 'lina', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID) VALUES ('BK261201001', 5, 4, 'liuyang');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261201001', '张伟,张伟,王芳,王芳,李娜', '2026-12-01 10:25:26  张伟 建立订单
2026-12-02 11:42:26  张伟 通过审核,处理意见:客户已签约,请预订
2026-12-03 12:59:26  王芳 通过审核,处理意见:已预订
2026-12-03 09:16:26  王芳 通过审核,处理意见:时段已审核
2026-12-05 10:33:26  李娜 通过审核,处理意见:请审核收付款');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Payment_Deadline) VALUES ('ME261202001', 'BK261201001', 1, '202701', '20270115', '20270131', 23, 54, 144720, 144720, '20270228');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Payment_Deadline) VALUES ('ME261202002', 'BK261201001', 1, '202702', '20270201', '20270215', 19, 40.4, 112320, 112320, '20270228');
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (1, 'ME261202001', '全款', '20270228', 144720, 1, 1);
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (2, 'ME261202002', '全款', '20270228', 112320, 1, 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (2, 'Order', 'BK261201001', '销售订单处理 订单号:BK261201001,提交人员:张伟.', 'wangfang', '2026-12-02 11:42:26', '2026-12-02 11:42:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (3, 'Order', 'BK261201001', '销售订单处理 订单号:BK261201001,提交人员:王芳.', 'wangfang', '2026-12-03 12:59:26', '2026-12-03 12:59:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (4, 'Order', 'BK261201001', '销售订单处理 订单号:BK261201001,提交人员:王芳.', 'lina', '2026-12-03 09:16:26', '2026-12-03 09:16:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (5, 'Order', 'BK261201001', '销售订单处理 订单号:BK261201001,提交人员:李娜.', 'liuyang', '2026-12-05 10:33:26', '2026-12-05 10:33:26', 1);

-- BK261202001: run through every step and completed by finance: 远航SUV 30-second spots in the
-- January drama slot.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_No, Contract_Type, Contract_Flag, Contract_Date, Contract_Flag1, Contract_Date1, Contract_Flag2, Contract_Date2, Buyer, AE, Ad_Comm, Tax, Tax_Ad, GRPs, Spots, Cost, Cost_Net, Cost_Media, Order_Status, Next_Item, Lock_Status, Create_User, Create_Date, Modify_User, Modify_Date, Purchase_Flag) VALUES ('BK261202001', 'BJ', '电视', 2, 3, '20270105', '20270125', 'HT-2027-002', '现金', 1, '20261202', 1, '20261203', 1, '20261205', 'wangfang', 'lina', 0.03, 0.06, 1, 75.6, 21, 520027.2, 520027.2, 340200, 5, 4, 1, 'lina', '20261202', 'lina', '20261202', 1);
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261202001', 'A', 2, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (7, 'BK261202001', '全款', '20261231', 520027.2, 1, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (9, 'BK261202001', 2, 'BTV1', 1, 3, 1, '1930', '2000', '黄金剧场', '电视剧', 'B1', '一二三四五六日', 'A', 2, 30, '京广审2026-002', 30000, 0.8, 24000, 18000, 0.9, 16200, 3.6);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270105', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270106', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270107', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270108', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270109', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270110', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270111', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270112', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270113', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270114', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270115', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270116', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270117', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270118', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270119', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270120', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270121', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270122', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270123', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270124', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9, '20270125', 1, 1, 2);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID, Audit_Flag) VALUES ('BK261202001', 1, 'lina', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261202001', 2, 1, 'wangfang', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261202001', 3, 2, 'wangfang', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261202001', 4, 3, 'lina', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID, Audit_Flag) VALUES ('BK261202001', 5, 4, 'liuyang', 1);
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261202001', '李娜,李娜,王芳,王芳,李娜,刘洋', '2026-12-02 11:50:26  李娜 建立订单
2026-12-02 16:07:26  李娜 通过审核,处理意见:请预订
2026-12-03 09:24:26  王芳 通过审核,处理意见:已预订
2026-12-04 10:41:26  王芳 通过审核,处理意见:时段已审核
2026-12-04 11:58:26  李娜 通过审核,处理意见:请审核收付款
2026-12-08 16:15:26  刘洋 将订单标志为执行完成.');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net, Payment_Deadline) VALUES ('ME261202003', 'BK261202001', 1, '202701', '20270105', '20270125', 21, 75.6, 340200, 340200, '20270131');
INSERT INTO ad_Purchase_Payment (ID, Purchase_ID, Payment1, Deadline, Cost, "row", Audit_Flag) VALUES (3, 'ME261202003', '全款', '20270131', 340200, 1, 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (6, 'Order', 'BK261202001', '销售订单处理 订单号:BK261202001,提交人员:李娜.', 'wangfang', '2026-12-02 16:07:26', '2026-12-02 16:07:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (7, 'Order', 'BK261202001', '销售订单处理 订单号:BK261202001,提交人员:王芳.', 'wangfang', '2026-12-03 09:24:26', '2026-12-03 09:24:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (8, 'Order', 'BK261202001', '销售订单处理 订单号:BK261202001,提交人员:王芳.', 'lina', '2026-12-04 10:41:26', '2026-12-04 10:41:26', 1);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (9, 'Order', 'BK261202001', '销售订单处理 订单号:BK261202001,提交人员:李娜.', 'liuyang', '2026-12-04 11:58:26', '2026-12-04 11:58:26', 1);

-- BK261203001: submitted by 李娜 to 王芳: waits for the media group at the booking step; reaching
-- it made its purchase order. A rebate of 2000.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_No, Contract_Type, Contract_Flag, Contract_Date, Buyer, AE, Payment_Deadline, GRPs, Spots, Cost, Discount, Cost_Net, Cost_Media, Order_Status, Next_Item, User_Name, Create_User, Create_Date, Modify_User, Modify_Date, Purchase_Flag) VALUES ('BK261203001', 'BJ', '电视', 1, 1, '20270201', '20270228', 'HT-2027-003', '现金', 1, '20261203', 'wangfang', 'lina', '20270120', 78.4, 40, 323200, 2000, 321200, 218160, 1, 2, '王芳', 'lina', '20261203', 'lina', '20261203', 1);
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261203001', 'A', 1, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (4, 'BK261203001', '全款', '20270120', 321200, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (5, 'BK261203001', 2, 'BTV1', 1, 1, '0655', '0700', '早间新闻前', '新闻', 'A1', '一二三四五六日', 'A', 1, 15, '京广审2026-001', 8000, 0.8, 6400, 4800, 0.9, 4320, 1.3);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (6, 'BK261203001', 3, 'BTV1', 1, 3, '1930', '2000', '黄金剧场', '电视剧', 'B1', '一.三.五..', 'A', 1, 15, '京广审2026-001', 15000, 0.8, 12000, 9000, 0.9, 8100, 3.5);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270201', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270202', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270203', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270204', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270205', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270206', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270207', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270208', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270209', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270210', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270211', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270212', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270213', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270214', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270215', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270216', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270217', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270218', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270219', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270220', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270221', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270222', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270223', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270224', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270225', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270226', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270227', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (5, '20270228', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270201', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270203', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270205', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270208', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270210', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270212', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270215', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270217', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270219', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270222', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270224', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (6, '20270226', 1, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID, Audit_Flag) VALUES ('BK261203001', 1, 'lina', 1);
INSERT INTO ad_Order_User (Order_ID, "row", Item, User_ID) VALUES ('BK261203001', 2, 1, 'wangfang');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261203001', '李娜,李娜', '2026-12-03 12:51:26  李娜 建立订单
2026-12-04 09:08:26  李娜 通过审核,处理意见:请预订二月档期');
INSERT INTO ad_Purchase (Purchase_ID, Order_ID, Vendor_ID, Order_Month, Start_Date, End_Date, Spots, GRPs, Cost, Cost_Net) VALUES ('ME261204001', 'BK261203001', 1, '202702', '20270201', '20270228', 40, 78.4, 218160, 218160);
INSERT INTO ass_Message (ID, Program_ID, Keyword, Content, User_To, Send_Time, Show_Time, Show_Flag) VALUES (1, 'Order', 'BK261203001', '销售订单处理 订单号:BK261203001,提交人员:李娜.', 'wangfang', '2026-12-04 09:08:26', '2026-12-04 09:08:26', 1);

-- BK261207001: just entered by 张伟 (first step, his to submit): 金桥江景苑 on 京华卫视 in January,
-- weekend drama and weekday morning news.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_Type, Buyer, AE, Payment_Deadline, Booking_Deadline, Material_Deadline, Tax, GRPs, Spots, Cost, Cost_Net, User_Name, Create_User, Create_Date, Modify_User, Modify_Date) VALUES ('BK261207001', 'BJ', '电视', 3, 4, '20270101', '20270131', '现金', 'wangfang', 'zhangwei', '20261225', '20261220', '20261228', 0.06, 43, 20, 184000, 184000, '张伟', 'zhangwei', '20261207', 'zhangwei', '20261207');
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261207001', 'A', 3, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (1, 'BK261207001', '全款', '20261225', 184000, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (1, 'BK261207001', 2, 'BTV1', 1, 3, '1930', '2000', '黄金剧场', '电视剧', 'B1', '.....六日', 'A', 3, 15, '京广审2026-003', 15000, 0.8, 12000, 9000, 0.9, 8100, 3.2);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs) VALUES (2, 'BK261207001', 3, 'BTV1', 1, 1, '0655', '0700', '早间新闻前', '新闻', 'A1', '一二三四五..', 'A', 3, 15, '京广审2026-003', 8000, 0.8, 6400, 4800, 0.9, 4320, 1.1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270102', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270103', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270109', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270110', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270116', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270117', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270123', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270124', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270130', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (1, '20270131', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270104', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270105', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270106', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270107', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270108', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270111', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270112', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270113', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270114', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (2, '20270115', 1, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID) VALUES ('BK261207001', 1, 'zhangwei');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261207001', '张伟', '2026-12-07 10:17:26  张伟 建立订单');

-- BK261208001: press order of 张伟 for 南方日报, locked at entry by 李娜 while the client confirms the
-- date.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_Type, Buyer, AE, Tax, Spots, Cost, Cost_Net, Order_Remark, Lock_Status, User_Name, Create_User, Create_Date, Modify_User, Modify_Date) VALUES ('BK261208001', 'GD', '报纸', 3, 4, '20270201', '20270228', '现金', 'wangfang', 'zhangwei', 0.06, 4, 336000, 336000, '待客户确认开盘日期', 1, '张伟', 'zhangwei', '20261208', 'zhangwei', '20261208');
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261208001', 'A', 5, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (8, 'BK261208001', '全款', '20270125', 336000, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media) VALUES (10, 'BK261208001', 2, 'NFRB', 3, 7, 'B叠生活版', '专题', 'B05', '.....六.', 'A', 5, 4, '粤广审2026-005', 120000, 0.7, 84000, 80000, 0.9, 72000);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (10, '20270206', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (10, '20270213', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (10, '20270220', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (10, '20270227', 1, 1, 2);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID) VALUES ('BK261208001', 1, 'zhangwei');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261208001', '张伟', '2026-12-08 09:32:26  张伟 建立订单');

-- BK261210001: just entered by 李娜: 远航SUV on the traffic radio in February, creative and media
-- commissions with tax on both, two instalments.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_Type, Buyer, AE, Payment_Deadline, Ad_Comm, Agency_Comm, Tax, Tax_Ad, Tax_Agency, Spots, Cost, Cost_Net, User_Name, Create_User, Create_Date, Modify_User, Modify_Date) VALUES ('BK261210001', 'SH', '广播', 2, 3, '20270201', '20270228', '现金', 'wangfang', 'lina', '20270115', 0.05, 0.1, 0.06, 1, 1, 60, 169445.8, 169445.8, '李娜', 'lina', '20261210', 'lina', '20261210');
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261210001', 'A', 4, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (2, 'BK261210001', '首期款', '20270110', 84722.9, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (3, 'BK261210001', '尾款', '20270228', 84722.9, 2);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media) VALUES (3, 'BK261210001', 2, 'SHFM', 2, 4, '0730', '0800', '早高峰路况', '综艺', 'C1', '一二三四五..', 'A', 4, 30, '沪广审2026-004', 3000, 0.85, 2550, 1800, 0.9, 1620);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media) VALUES (4, 'BK261210001', 3, 'SHFM', 2, 5, '1730', '1800', '晚高峰路况', '综艺', 'C2', '一二三四五..', 'A', 4, 30, '沪广审2026-004', 2600, 0.85, 2210, 1500, 0.9, 1350);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270201', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270201', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270202', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270202', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270203', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270203', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270204', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270204', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270205', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270205', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270208', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270208', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270209', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270209', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270210', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270210', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270211', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270211', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270212', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270212', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270215', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270215', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270216', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270216', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270217', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270217', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270218', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270218', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270219', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270219', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270222', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270222', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270223', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270223', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270224', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270224', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270225', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270225', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270226', 1, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (3, '20270226', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270201', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270202', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270203', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270204', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270205', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270208', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270209', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270210', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270211', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270212', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270215', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270216', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270217', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270218', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270219', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270222', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270223', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270224', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270225', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (4, '20270226', 1, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID) VALUES ('BK261210001', 1, 'lina');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261210001', '李娜', '2026-12-10 11:34:26  李娜 建立订单');
