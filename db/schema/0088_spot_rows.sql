-- Spot rows kept in the order of their key (line, show date, number): the
-- reports read each line's spots of a period as one range of the key.
ALTER TABLE ad_Order_Spot SET WITHOUT ROWID;
