-- Opportunity and quote amounts are typed and shown with three decimals:
-- the columns keep the third one.
ALTER TABLE crm_Client_Chance ALTER COLUMN Cost TYPE NUMERIC(18,3);
ALTER TABLE crm_Client_Quote ALTER COLUMN Cost TYPE NUMERIC(18,3);
-- SQLite kept whatever was given: the same three decimals as a new save.
UPDATE crm_Client_Chance SET Cost = ROUND(Cost, 3);
UPDATE crm_Client_Quote SET Cost = ROUND(Cost, 3);
