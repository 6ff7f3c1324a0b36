-- Internal messages (one row per recipient) and news bulletins.
-- Keys are max + 1 computed by the program inside its transaction.
CREATE TABLE ass_Message (
  ID INTEGER NOT NULL PRIMARY KEY,
  Program_ID VARCHAR(50) NOT NULL DEFAULT '',
  Keyword VARCHAR(100) NOT NULL DEFAULT '',
  Content TEXT NOT NULL DEFAULT '',
  -- An empty sender marks a system message.
  User_From VARCHAR(20) NOT NULL DEFAULT '',
  User_To VARCHAR(20) NOT NULL DEFAULT '',
  Send_Time TIMESTAMP,
  Show_Time TIMESTAMP,
  Show_Flag SMALLINT NOT NULL DEFAULT 0,
  Read_Flag SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX ix_ass_Message_To ON ass_Message (User_To, Read_Flag);
CREATE INDEX ix_ass_Message_From ON ass_Message (User_From);

CREATE TABLE re_News (
  News_ID INTEGER NOT NULL PRIMARY KEY,
  Title VARCHAR(200) NOT NULL DEFAULT '',
  Body TEXT NOT NULL DEFAULT '',
  Start_Date VARCHAR(8) NOT NULL DEFAULT '',
  End_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_Date VARCHAR(8) NOT NULL DEFAULT '',
  Create_User VARCHAR(20) NOT NULL DEFAULT ''
);

CREATE TABLE re_News_User (
  News_ID INTEGER NOT NULL,
  User_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (News_ID, User_ID)
);
