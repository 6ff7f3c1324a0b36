-- The first administrator group and user. The user's password is set when
-- the database is created (from a setting, or generated) and stored hashed;
-- PW_Status 0 makes the first sign-in change it.
INSERT INTO sys_Group (Group_ID, Group_Name, Is_Active) VALUES ('ADMIN', '系统管理员', 1);
INSERT INTO sys_User (User_ID, User_Name, Password, Group_ID, Is_Active, PW_Status, PW_Date,
  Flag_Client, Flag_City, Flag_Vendor, Flag_Media, Flag_Media_Type, Flag_Daypart)
  VALUES ('admin', '系统管理员', '', 'ADMIN', 1, 0, '', 1, 1, 1, 1, 1, 1);

INSERT INTO sys_System (DisplayMode, KeyUseUpper, Check_Message, Check_Minute, Start_Date, End_Date)
  VALUES (1, 1, 1, 10, 3, 3);

-- A usable approval flow: entry, booking, resource audit, lock, payment, completion.
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (0, '录入', 0, 16777215, 0, 0, 0, 0);
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (1, '预订', 0, 16777152, 0, 0, 0, 1);
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (2, '时段审核', 0, 12648384, 0, 0, 1, 0);
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (3, '锁定', 0, 12632319, 1, 0, 0, 0);
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (4, '付款审核', 1, 16761024, 0, 1, 0, 0);
INSERT INTO sys_Flow (Item, Flow_Title, Flag, Color, Lock_Flag, Payment_Flag, Daypart_Flag, Booking_Flag) VALUES (5, '完成', 0, 12632256, 0, 0, 0, 0);

INSERT INTO SoftwareVersion (Version) VALUES ('0000000000');
