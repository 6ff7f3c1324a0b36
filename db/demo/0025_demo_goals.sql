-- Yearly sales targets of two salespeople, the sales department and the head office.
INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_1, M_2, M_3, M_4, M_5, M_6, M_7, M_8, M_9, M_10, M_11, M_12, Goal_Client, Goal_Media, Goal_Profit, Remark)
VALUES (1, 0, 'zhangwei', '2026', 100000, 100000, 120000, 120000, 150000, 150000, 150000, 150000, 180000, 180000, 200000, 250000, 0, 0, 0, '');
INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_1, M_2, M_3, M_4, M_5, M_6, M_7, M_8, M_9, M_10, M_11, M_12, Goal_Client, Goal_Media, Goal_Profit, Remark)
VALUES (2, 0, 'lina', '2026', 80000, 80000, 90000, 90000, 100000, 100000, 100000, 100000, 120000, 120000, 150000, 180000, 0, 0, 0, '');
INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_1, M_2, M_3, M_4, M_5, M_6, M_7, M_8, M_9, M_10, M_11, M_12, Goal_Client, Goal_Media, Goal_Profit, Remark)
VALUES (3, 1, 'D02', '2026', 300000, 300000, 350000, 350000, 400000, 400000, 400000, 400000, 450000, 450000, 500000, 600000, 0, 0, 0, '销售部年度目标');
INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, M_1, M_2, M_3, M_4, M_5, M_6, M_7, M_8, M_9, M_10, M_11, M_12, Goal_Client, Goal_Media, Goal_Profit, Remark)
VALUES (4, 2, 'HQ', '2026', 500000, 500000, 550000, 550000, 600000, 600000, 600000, 600000, 650000, 650000, 700000, 800000, 7300000, 5100000, 2200000, '');
