-- The morning news slot of Beijing TV 1 is off air on 18 and 19 January 2027
-- for a signal switch-over: the order booked there then shows as a conflict.
INSERT INTO s_Daypart_Maintain (ID, Daypart_ID, Start_Date, End_Date, Reason, Remark, Create_User, Create_Date) VALUES (2, 1, '20270118', '20270119', '信号切换', '', 'wangfang', '20261228');
