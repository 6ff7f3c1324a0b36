-- Module grids of the demo newspaper and magazine pages (n_Field1 module rows,
-- n_Field2 module columns) and the block of the 金桥江景苑 half page of
-- 6 February 2027 on 南方日报's B叠生活版: the top four rows of its eight,
-- all six columns. Its spots of the following Saturdays are left to place.
UPDATE s_Daypart SET n_Field1 = 8, n_Field2 = 6 WHERE Daypart_ID IN (6, 7);
UPDATE s_Daypart SET n_Field1 = 4, n_Field2 = 2 WHERE Daypart_ID IN (8, 9);
UPDATE ad_Order_Spot SET C1 = 1, C2 = 1, C3 = 4, C4 = 6 WHERE Item = 10 AND Show_Date = '20270206' AND ID = 1;
