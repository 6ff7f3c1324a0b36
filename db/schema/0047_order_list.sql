-- The order list reads, for every order, the pending handler rows of its
-- current step: one index answers both of its sub-selects.
CREATE INDEX ix_ad_Order_User_Step ON ad_Order_User (Order_ID, Item, Audit_Flag, User_ID);
