-- The booking grid (Item 3): the slot columns of each system media type, in
-- the grid's order, with the captions, hidden flags and formats its slot
-- pick lists (Item 7) use.
INSERT INTO sys_MediaType_Control_Detail (Media_Type_SYS, Item, Col, Field_ID, Field_Name, Hide_Flag, Format, Empty_Flag)
  SELECT S.Media_Type_SYS, 3,
         CASE S.Field_ID
           WHEN 'Start_Time' THEN 1 WHEN 'End_Time' THEN 2 WHEN 'Program_Name' THEN 3 WHEN 'Position' THEN 4
           WHEN 'Dayofweek' THEN 5 WHEN 'c_Field1' THEN 6 WHEN 'c_Field2' THEN 7 WHEN 'c_Field3' THEN 8
           WHEN 'c_Field4' THEN 9 WHEN 'c_Field5' THEN 10 WHEN 'n_Field1' THEN 11 WHEN 'n_Field2' THEN 12
           WHEN 'n_Field3' THEN 13 WHEN 'n_Field4' THEN 14 ELSE 15 END,
         S.Field_ID, S.Field_Name, S.Hide_Flag, S.Format, S.Empty_Flag
  FROM sys_MediaType_Control_Detail S
  WHERE S.Item = 7 AND S.Media_Type_SYS IN ('TV', 'RD', 'NP', 'MG', 'OD')
    AND S.Field_ID IN ('Start_Time', 'End_Time', 'Program_Name', 'Position', 'Dayofweek',
                       'c_Field1', 'c_Field2', 'c_Field3', 'c_Field4', 'c_Field5',
                       'n_Field1', 'n_Field2', 'n_Field3', 'n_Field4', 'n_Field5')
    AND NOT EXISTS (SELECT 1 FROM sys_MediaType_Control_Detail B
                    WHERE B.Media_Type_SYS = S.Media_Type_SYS AND B.Item = 3);
