-- The vendor audit lists the audited or the pending vendors by grade: read
-- in this index's order, its first screen does not wait for a sort of every
-- vendor.
CREATE INDEX ix_sms_Vendor_Checked_Level ON sms_Vendor (Checked_Flag, Vendor_Level);
