-- A television package order airing in December 2026: the
-- package's own line and two item slots with their spots, for the package airtime report.
INSERT INTO ad_Order (Order_ID, Market_ID, Media_Type, Client_ID, Product_ID, Start_Date, End_Date, Contract_No, Contract_Type, Order_Status, Is_Active, Cancel_Status, Create_User, Create_Date, Modify_User, Modify_Date) VALUES ('PT261210001', 'BJ', '电视', 1, 1, '20261201', '20261231', 'HT-2026-031', '现金', 1, 1, 0, 'zhangwei', '20261130', 'zhangwei', '20261130');
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Start_Time, End_Time, Program_Name, Position, Length, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item) VALUES (9701, 'PT261210001', 1, 'BTV1', 1, '0000', '2400', '套播A', '', 0, 120000, 1, 120000, 0, 0, 0, 0, 'PKG-2026-01', 0);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Start_Time, End_Time, Program_Name, Position, Length, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item) VALUES (9702, 'PT261210001', 2, 'BTV1', 1, '0655', '0700', '早间新闻前', 'A1', 15, 0, 0, 0, 4800, 0.9, 4320, 1.2, 'PKG-2026-01', 1);
INSERT INTO ad_Order_Detail (Item, Order_ID, "row", Media_ID, Vendor_ID, Start_Time, End_Time, Program_Name, Position, Length, Price, Discount, Price_Net, Price_Media, Discount_Media, Price_Net_Media, GRPs, Package_ID, Package_Item) VALUES (9703, 'PT261210001', 3, 'BTV1', 1, '1930', '2000', '黄金剧场', 'B1', 30, 0, 0, 0, 18000, 0.9, 16200, 3.6, 'PKG-2026-01', 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261201', 1, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261203', 2, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261205', 3, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261208', 4, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261212', 5, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261215', 6, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261219', 7, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261222', 8, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261226', 9, 1, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9702, '20261229', 10, 2, 2);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261202', 21, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261205', 22, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261209', 23, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261212', 24, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261216', 25, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261219', 26, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261223', 27, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261226', 28, 1, 3);
INSERT INTO ad_Order_Spot (Item, Show_Date, ID, Spot, "row") VALUES (9703, '20261230', 29, 1, 3);
