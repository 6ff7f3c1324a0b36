-- The booking list reads newest deadline first: walking this index gives its
-- first rows without sorting every booking.
CREATE INDEX ix_ad_Keep_Dateline ON ad_Keep (Keep_Dateline);
-- Each listed booking counts its spots whose value is 0: the count is a short
-- range of this index instead of a visit to every spot row of the booking.
CREATE INDEX ix_ad_Keep_Spot_Value ON ad_Keep_Spot (Keep_ID, "value");
