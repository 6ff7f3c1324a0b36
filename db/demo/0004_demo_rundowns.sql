-- Three run-downs of the demo television and radio media in January and
-- February 2027. The spots of the first two carry their saved airing
-- positions; on 2027-01-16 the order of the drama slot was changed, so the
-- film's second spot airs first. The radio run-down was made before its
-- spots were placed: opening it marks every spot and numbers them afresh.
INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date, Modify_User, Modify_Date, Status, Update_Flag) VALUES (1, 'BTV1', '20270115', 'wangfang', '20270110', '', '', 1, 0);
INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date, Modify_User, Modify_Date, Status, Update_Flag) VALUES (2, 'BTV1', '20270116', 'wangfang', '20270110', 'admin', '20270112', 0, 1);
INSERT INTO s_AdList (List_ID, Media_ID, Show_Date, Create_User, Create_Date, Modify_User, Modify_Date, Status, Update_Flag) VALUES (3, 'SHFM', '20270201', 'admin', '20270125', '', '', 0, 0);
UPDATE ad_Order_Spot SET Pos = 1 WHERE Item = 2 AND Show_Date = '20270115' AND ID = 1;
UPDATE ad_Order_Spot SET Pos = 2 WHERE Item = 7 AND Show_Date = '20270115' AND ID = 1;
UPDATE ad_Order_Spot SET Pos = 1 WHERE Item = 9 AND Show_Date = '20270115' AND ID = 1;
UPDATE ad_Order_Spot SET Pos = 3 WHERE Item = 1 AND Show_Date = '20270116' AND ID = 1;
UPDATE ad_Order_Spot SET Pos = 4 WHERE Item = 8 AND Show_Date = '20270116' AND ID = 1;
UPDATE ad_Order_Spot SET Pos = 1 WHERE Item = 8 AND Show_Date = '20270116' AND ID = 2;
UPDATE ad_Order_Spot SET Pos = 2 WHERE Item = 9 AND Show_Date = '20270116' AND ID = 1;
