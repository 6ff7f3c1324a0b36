-- Media purchase orders (one per order, vendor and month) and their payable plan.
CREATE TABLE ad_Purchase (
  Purchase_ID VARCHAR(20) NOT NULL PRIMARY KEY,
  Order_ID VARCHAR(20) NOT NULL DEFAULT '',
  Vendor_ID INTEGER NOT NULL DEFAULT 0,
  Order_Month VARCHAR(6) NOT NULL DEFAULT '',
  Start_Date VARCHAR(8) NOT NULL DEFAULT '',
  End_Date VARCHAR(8) NOT NULL DEFAULT '',
  Spots INTEGER NOT NULL DEFAULT 0,
  GRPs NUMERIC(18,4) NOT NULL DEFAULT 0,
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Discount NUMERIC(18,2) NOT NULL DEFAULT 0,
  Cost_Net NUMERIC(18,2) NOT NULL DEFAULT 0,
  Vendor_NO VARCHAR(50) NOT NULL DEFAULT '',
  Booking_Status SMALLINT NOT NULL DEFAULT 0,
  Material_Status SMALLINT NOT NULL DEFAULT 0,
  Show_Status SMALLINT NOT NULL DEFAULT 0,
  Date1 VARCHAR(8) NOT NULL DEFAULT '',
  Date2 VARCHAR(8) NOT NULL DEFAULT '',
  Date3 VARCHAR(8) NOT NULL DEFAULT '',
  Payment_Deadline VARCHAR(8) NOT NULL DEFAULT '',
  Booking_Deadline VARCHAR(8) NOT NULL DEFAULT '',
  Material_Deadline VARCHAR(8) NOT NULL DEFAULT '',
  Pay_Remark VARCHAR(500) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  -- 1 (or -1) locked: the order's lines of this vendor and month stay unchanged.
  Lock_Status SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX ix_ad_Purchase_Order ON ad_Purchase (Order_ID, Vendor_ID, Order_Month);
CREATE INDEX ix_ad_Purchase_Vendor ON ad_Purchase (Vendor_ID);

CREATE TABLE ad_Purchase_Payment (
  ID INTEGER NOT NULL PRIMARY KEY,
  Purchase_ID VARCHAR(20) NOT NULL DEFAULT '',
  Payment1 VARCHAR(50) NOT NULL DEFAULT '',
  Payment2 VARCHAR(100) NOT NULL DEFAULT '',
  Deadline VARCHAR(8) NOT NULL DEFAULT '',
  Cost NUMERIC(18,2) NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  "row" INTEGER NOT NULL DEFAULT 0,
  Audit_Flag SMALLINT NOT NULL DEFAULT 0
);
CREATE INDEX ix_ad_Purchase_Payment ON ad_Purchase_Payment (Purchase_ID);
