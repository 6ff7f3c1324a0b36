-- One target per kind, holder and year: the target dialog refuses a second
-- one, and the attainment reports read a holder's year as one row.
DROP INDEX ix_an_SalesGoal;
CREATE UNIQUE INDEX ix_an_SalesGoal ON an_SalesGoal (Kind, Key_ID, Goal_Year);
