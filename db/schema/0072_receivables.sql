-- The receivable line picker lists one client's lines by order number and
-- line: both read in that order from the indexes, so the first screen needs
-- no sort of all the client's lines.
CREATE INDEX ix_ad_Order_Client_Order ON ad_Order (Client_ID, Order_ID);
CREATE INDEX ix_ad_Order_Payment_Order_ID ON ad_Order_Payment (Order_ID, ID);
