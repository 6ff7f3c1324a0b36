-- The brand business analysis window logs and reads its rights as
-- "SalesClientAnalysis"; groups keep the rights they had under the old ID.
UPDATE sys_Program_List SET Program_ID = 'SalesClientAnalysis'
  WHERE Program_ID = 'SalesBandAnalysis'
  AND NOT EXISTS (SELECT 1 FROM sys_Program_List P WHERE P.Program_ID = 'SalesClientAnalysis');
UPDATE Security_Group SET Program_ID = 'SalesClientAnalysis'
  WHERE Program_ID = 'SalesBandAnalysis'
  AND NOT EXISTS (SELECT 1 FROM Security_Group S WHERE S.Group_ID = Security_Group.Group_ID
                  AND S.Program_ID = 'SalesClientAnalysis');
DELETE FROM Security_Group WHERE Program_ID = 'SalesBandAnalysis';
DELETE FROM sys_Program_List WHERE Program_ID = 'SalesBandAnalysis';

-- Rights that apply to each program, for the group rights grid. Reports and
-- analyses only print; the sign-in row carries no right; every other
-- program keeps records, so all four apply.
UPDATE sys_Program_List SET Include = '1111';
UPDATE sys_Program_List SET Include = '0010' WHERE Program_ID IN (
  'ClientAnalysis', 'ClientContactAnalysis', 'VendorAnalysis', 'VendorContactAnalysis',
  'ReceiveAnalysis1', 'ReceiveAnalysis', 'PayAnalysis', 'PayAnalysis1',
  'ReachUser', 'ReachDept', 'ReachCompany', 'SalesDay', 'SalesWeek', 'SalesMonth',
  'SalesPackageMonth', 'SalesPakcageTime', 'SalesProjectAnalysis', 'SalesCompanyAnalysis',
  'SalesClientAnalysis', 'SalesPerformanceAnylysis', 'SalesDetailAnalysis');
UPDATE sys_Program_List SET Include = '0000' WHERE Program_ID = 'Login';

-- The payables adjustment list keys and filters its number as a number.
UPDATE sys_Template SET KeyType = 1 WHERE Program_ID = 'PayAlter';
UPDATE sys_Filter SET Field_Type = 'NUMBER', Condition_Type = '等于'
  WHERE Program_ID = 'PayAlter' AND Field_ID = 'A.Alter_ID';
