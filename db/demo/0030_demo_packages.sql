-- A television package order on 京华卫视 with the 京华卫视黄金套播 package, just
-- entered by 张伟 for December: the package's own line (item 0, the client price
-- of the package) and its two lines on the package's time slots (their lengths
-- and media prices), airing every day, not yet through the slot audit. The
-- monthly package reports show it for December 2026.

-- The two slots' capacity of each day of December 2026, for the order's spots.
INSERT INTO s_Daypart_Length (Daypart_ID, "date", Length, Length_Append)
  SELECT P.Daypart_ID, '202612' || D.Day, P.Length, 0
  FROM s_Daypart P
  CROSS JOIN (SELECT '01' AS Day UNION ALL SELECT '02' UNION ALL SELECT '03' UNION ALL SELECT '04' UNION ALL SELECT '05'
              UNION ALL SELECT '06' UNION ALL SELECT '07' UNION ALL SELECT '08' UNION ALL SELECT '09' UNION ALL SELECT '10'
              UNION ALL SELECT '11' UNION ALL SELECT '12' UNION ALL SELECT '13' UNION ALL SELECT '14' UNION ALL SELECT '15'
              UNION ALL SELECT '16' UNION ALL SELECT '17' UNION ALL SELECT '18' UNION ALL SELECT '19' UNION ALL SELECT '20'
              UNION ALL SELECT '21' UNION ALL SELECT '22' UNION ALL SELECT '23' UNION ALL SELECT '24' UNION ALL SELECT '25'
              UNION ALL SELECT '26' UNION ALL SELECT '27' UNION ALL SELECT '28' UNION ALL SELECT '29' UNION ALL SELECT '30'
              UNION ALL SELECT '31') D
  WHERE P.Daypart_ID IN (2, 3);
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_Type, Buyer, AE, Payment_Deadline, Booking_Deadline, Material_Deadline, Tax, GRPs, Spots, Cost, Cost_Net, User_Name, Create_User, Create_Date, Modify_User, Modify_Date) VALUES ('BK261130001', 'BJ', '电视', 1, 1, '20261201', '20261231', '现金', 'wangfang', 'zhangwei', '20261220', '20261128', '20261128', 0.06, 235.6, 93, 1240000, 1240000, '张伟', 'zhangwei', '20261130', 'zhangwei', '20261130');
INSERT INTO ad_Order_Material (Order_ID, Version, Material_ID, "row") VALUES ('BK261130001', 'A', 1, 1);
INSERT INTO ad_Order_Payment (ID, Order_ID, Payment1, Deadline, Cost, "row") VALUES (12, 'BK261130001', '全款', '20261220', 1240000, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item, Package_Index) VALUES (13, 'BK261130001', 1, 'BTV1', 1, 0, 0, '1855', '2000', '京华卫视黄金套播', '套播', '', '一二三四五六日', 'A', 1, 0, '京广审2026-001', 40000, 1, 40000, 0, 1, 0, 0, 'PA260105001', 0, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261201', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261202', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261203', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261204', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261205', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261206', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261207', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261208', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261209', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261210', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261211', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261212', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261213', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261214', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261215', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261216', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261217', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261218', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261219', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261220', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261221', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261222', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261223', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261224', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261225', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261226', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261227', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261228', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261229', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261230', 1, 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (13, '20261231', 1, 1, 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item, Package_Index) VALUES (14, 'BK261130001', 2, 'BTV1', 1, 2, 0, '1855', '1900', '新闻联播前', '新闻', 'A1', '一二三四五六日', 'A', 1, 15, '京广审2026-001', 0, 1, 0, 6000, 0.9, 5400, 2.1, 'PA260105001', 1, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261201', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261202', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261203', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261204', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261205', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261206', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261207', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261208', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261209', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261210', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261211', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261212', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261213', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261214', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261215', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261216', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261217', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261218', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261219', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261220', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261221', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261222', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261223', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261224', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261225', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261226', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261227', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261228', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261229', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261230', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (14, '20261231', 1, 2, 2);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Daypart_ID, Daypart_Flag, Start_Time, End_Time, Program_Name, Program_Type, Position, Dayofweek, Version, Material_ID, Length, Type_Code, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item, Package_Index) VALUES (15, 'BK261130001', 3, 'BTV1', 1, 3, 0, '1930', '2000', '黄金剧场', '电视剧', 'B2', '一二三四五六日', 'A', 1, 15, '京广审2026-001', 0, 1, 0, 12000, 0.9, 10800, 3.4, 'PA260105001', 2, 1);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261201', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261202', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261203', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261204', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261205', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261206', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261207', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261208', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261209', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261210', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261211', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261212', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261213', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261214', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261215', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261216', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261217', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261218', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261219', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261220', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261221', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261222', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261223', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261224', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261225', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261226', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261227', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261228', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261229', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261230', 1, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (15, '20261231', 1, 1, 3);
INSERT INTO ad_Order_User (Order_ID, "row", User_ID) VALUES ('BK261130001', 1, 'zhangwei');
INSERT INTO ad_Order_Audit (Order_ID, Audit_Item, Audit_Result) VALUES ('BK261130001', '张伟', '2026-11-30 09:40:12  张伟 建立订单');
