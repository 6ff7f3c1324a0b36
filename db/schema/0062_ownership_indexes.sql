-- The protection audit lists active clients by protection grade: read in
-- the index's order, its first screen does not wait for a sort of every
-- client.
CREATE INDEX ix_crm_Client_Level ON crm_Client (Client_Level);
