-- The protection audit lists the audited or the pending clients by
-- protection grade: read in this index's order, its first screen does not
-- wait for a sort of every client.
CREATE INDEX ix_crm_Client_Checked_Level ON crm_Client (Checked_Flag, Client_Level);
