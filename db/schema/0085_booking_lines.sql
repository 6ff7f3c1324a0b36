-- A booking may hold one slot in several rows (two lengths, say): each spot
-- keeps the editor row it came from, counted from 1, so the rows open again
-- as they were saved. Spots stored before keep 0 and are read in Item order.
ALTER TABLE ad_Keep_Spot ADD COLUMN Line_No INTEGER NOT NULL DEFAULT 0;
