-- The reports read a user's granted markets from security_City, the table
-- the user editor keeps; Security_Market, which nothing writes, becomes a
-- view of it (any rows it held are kept there first).
INSERT INTO security_City (User_ID, Market_ID)
SELECT S.User_ID, S.Market_ID FROM Security_Market S
WHERE NOT EXISTS (SELECT 1 FROM security_City C WHERE C.User_ID = S.User_ID AND C.Market_ID = S.Market_ID);
DROP TABLE Security_Market;
CREATE VIEW Security_Market AS SELECT User_ID, Market_ID FROM security_City;
