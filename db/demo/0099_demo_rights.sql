-- Last of the demo: each demo group holds a row for every other program,
-- with no right, as its group dialog writes them.
INSERT INTO Security_Group (Group_ID, Program_ID, Change, "read", Print, "lock")
  SELECT G.Group_ID, P.Program_ID, 0, 0, 0, 0 FROM sys_Group G, sys_Program_List P
  WHERE G.Group_ID IN ('SALES', 'MEDIA', 'FINANCE')
    AND NOT EXISTS (SELECT 1 FROM Security_Group S WHERE S.Group_ID = G.Group_ID AND S.Program_ID = P.Program_ID);
