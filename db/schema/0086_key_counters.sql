-- Keys that are never handed out twice: the last key given per table and
-- column (names in lower case). An opportunity's number is named by its
-- quotes, follow-ups and documents; once it is deleted, a new opportunity
-- must not take it over and show them.
CREATE TABLE sys_Key_Counter (
  Table_Name VARCHAR(64) NOT NULL,
  Column_Name VARCHAR(64) NOT NULL,
  Last_Key BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (Table_Name, Column_Name)
);

-- The counters start above every number given so far, including those that
-- records of deleted opportunities still name.
INSERT INTO sys_Key_Counter (Table_Name, Column_Name, Last_Key)
  SELECT 'crm_client_chance', 'id', MAX(T.K) FROM (
    SELECT COALESCE(MAX(ID), 0) AS K FROM crm_Client_Chance
    UNION ALL SELECT COALESCE(MAX(Chance_ID), 0) FROM crm_Client_Quote
    UNION ALL SELECT COALESCE(MAX(Chance_ID), 0) FROM crm_Visit
    UNION ALL SELECT COALESCE(MAX(Chance_ID), 0) FROM crm_File) T;
INSERT INTO sys_Key_Counter (Table_Name, Column_Name, Last_Key)
  SELECT 'crm_client_quote', 'id', COALESCE(MAX(ID), 0) FROM crm_Client_Quote;

-- Quotes of opportunities deleted with their client stayed behind; they
-- belong to nothing.
DELETE FROM crm_Client_Quote
  WHERE NOT EXISTS (SELECT 1 FROM crm_Client_Chance C WHERE C.ID = crm_Client_Quote.Chance_ID);
