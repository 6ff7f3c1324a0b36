-- Row scopes of users (rights per program are Security_Group in 0001).
-- The mixed spellings Security_/security_ name the same tables: identifiers are
-- case-insensitive on both databases.
CREATE TABLE Security_Client (
  User_ID VARCHAR(20) NOT NULL,
  Client_ID INTEGER NOT NULL
);
-- Owner changes insert without testing for an existing pair, so no unique key.
CREATE INDEX ix_Security_Client ON Security_Client (User_ID, Client_ID);
CREATE INDEX ix_Security_Client_Client ON Security_Client (Client_ID);

CREATE TABLE Security_Vendor (
  User_ID VARCHAR(20) NOT NULL,
  Vendor_ID INTEGER NOT NULL
);
CREATE INDEX ix_Security_Vendor ON Security_Vendor (User_ID, Vendor_ID);
CREATE INDEX ix_Security_Vendor_Vendor ON Security_Vendor (Vendor_ID);

CREATE TABLE Security_Market (
  User_ID VARCHAR(20) NOT NULL,
  Market_ID VARCHAR(30) NOT NULL,
  PRIMARY KEY (User_ID, Market_ID)
);

CREATE TABLE security_City (
  User_ID VARCHAR(20) NOT NULL,
  Market_ID VARCHAR(30) NOT NULL,
  PRIMARY KEY (User_ID, Market_ID)
);

CREATE TABLE Security_Media (
  User_ID VARCHAR(20) NOT NULL,
  Media_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (User_ID, Media_ID)
);

CREATE TABLE Security_Media_Type (
  User_ID VARCHAR(20) NOT NULL,
  Media_Type VARCHAR(20) NOT NULL,
  PRIMARY KEY (User_ID, Media_Type)
);

CREATE TABLE security_Daypart (
  User_ID VARCHAR(20) NOT NULL,
  Daypart_ID INTEGER NOT NULL,
  PRIMARY KEY (User_ID, Daypart_ID)
);

CREATE TABLE security_Company (
  User_ID VARCHAR(20) NOT NULL,
  Company_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (User_ID, Company_ID)
);

CREATE TABLE security_Dept (
  User_ID VARCHAR(20) NOT NULL,
  Dept_ID VARCHAR(20) NOT NULL,
  PRIMARY KEY (User_ID, Dept_ID)
);

-- "user" is the user whose clients the row's user may see.
CREATE TABLE security_User (
  User_ID VARCHAR(20) NOT NULL,
  "user" VARCHAR(20) NOT NULL,
  PRIMARY KEY (User_ID, "user")
);

-- Kept only so that deleting a group can clear its rows.
CREATE TABLE Security_Plan_Status (
  Group_ID VARCHAR(20) NOT NULL
);
CREATE INDEX ix_Security_Plan_Status ON Security_Plan_Status (Group_ID);
