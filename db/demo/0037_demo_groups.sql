-- A schedule group made from the 南方日报 order of 金桥江景苑 for February,
-- waiting for the orders of the other markets. Its market has no ratings
-- of its own and the order is locked: the group carries no copied lines.
INSERT INTO ad_Group (Group_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date) VALUES ('MB261208001', 3, 4, '报纸', '20270201', '20270228');
UPDATE ad_Order SET Group_ID = 'MB261208001' WHERE Order_ID = 'BK261208001';
