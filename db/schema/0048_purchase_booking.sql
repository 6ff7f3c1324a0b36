-- The "完成订位" mark of a purchase order: Booking_Status keeps the order
-- category (定单, 预订单, 补点单), so the mark has a column of its own.
ALTER TABLE ad_Purchase ADD COLUMN Booking_Flag SMALLINT NOT NULL DEFAULT 0;
