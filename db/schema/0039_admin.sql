-- The settings row keeps its three audit flags as text ("101"), which a
-- number column cannot hold; the table is made again with the same rows.
CREATE TABLE sys_System_New (
  DisplayMode SMALLINT NOT NULL DEFAULT 1,
  KeyUseUpper SMALLINT NOT NULL DEFAULT 1,
  Check_Message SMALLINT NOT NULL DEFAULT 1,
  Check_Minute SMALLINT NOT NULL DEFAULT 10,
  P1 VARCHAR(50) NOT NULL DEFAULT '',
  P2 VARCHAR(50) NOT NULL DEFAULT '',
  P3 VARCHAR(50) NOT NULL DEFAULT '',
  P4 VARCHAR(50) NOT NULL DEFAULT '',
  P5 VARCHAR(50) NOT NULL DEFAULT '',
  P6 VARCHAR(50) NOT NULL DEFAULT '',
  Check_Account VARCHAR(3) NOT NULL DEFAULT '000',
  Start_Date INTEGER NOT NULL DEFAULT 3,
  End_Date INTEGER NOT NULL DEFAULT 3,
  Mail_Address VARCHAR(100) NOT NULL DEFAULT '',
  Mail_SMTP VARCHAR(100) NOT NULL DEFAULT '',
  Mail_Check SMALLINT NOT NULL DEFAULT 0,
  Mail_User VARCHAR(100) NOT NULL DEFAULT '',
  Mail_Password VARCHAR(100) NOT NULL DEFAULT '',
  Ftp_Address VARCHAR(100) NOT NULL DEFAULT '',
  Ftp_User VARCHAR(50) NOT NULL DEFAULT '',
  Ftp_Password VARCHAR(100) NOT NULL DEFAULT '',
  Ftp_Monitor_Path VARCHAR(200) NOT NULL DEFAULT ''
);
INSERT INTO sys_System_New (DisplayMode, KeyUseUpper, Check_Message, Check_Minute, P1, P2, P3, P4, P5, P6,
  Check_Account, Start_Date, End_Date, Mail_Address, Mail_SMTP, Mail_Check, Mail_User, Mail_Password,
  Ftp_Address, Ftp_User, Ftp_Password, Ftp_Monitor_Path)
  SELECT DisplayMode, KeyUseUpper, Check_Message, Check_Minute, P1, P2, P3, P4, P5, P6,
  '000', Start_Date, End_Date, Mail_Address, Mail_SMTP, Mail_Check, Mail_User, Mail_Password,
  Ftp_Address, Ftp_User, Ftp_Password, Ftp_Monitor_Path FROM sys_System;
DROP TABLE sys_System;
ALTER TABLE sys_System_New RENAME TO sys_System;

-- A remark per lookup list, shown by the catalogue windows.
ALTER TABLE sys_T_Table ADD COLUMN Remark VARCHAR(200) NOT NULL DEFAULT '';
