-- The follow-up analyses count each client's (vendor's) contact records of a
-- period: by party and time, the count reads the index alone.
CREATE INDEX ix_crm_Visit_Client_Date ON crm_Visit (Client_ID, Visit_Date);
CREATE INDEX ix_sms_Visit_Vendor_Date ON sms_Visit (Vendor_ID, Visit_Date);
