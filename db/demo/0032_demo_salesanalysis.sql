-- The project each demo line was sold under, for the project sales analysis,
-- and the head office's goals of 2027, the year the demo orders air in.
UPDATE ad_Order_Detail SET Project = CASE WHEN Item % 3 = 0 THEN '特约广告' WHEN Item % 3 = 1 THEN '常规广告'
  ELSE '冠名广告' END WHERE Project = '';
INSERT INTO an_SalesGoal (ID, Kind, Key_ID, Goal_Year, Goal_Client, Goal_Media, Goal_Profit, Remark)
VALUES (44, 2, 'HQ', '2027', 8000000, 5600000, 2400000, '');
