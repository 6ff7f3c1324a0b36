-- Project codes of the demo orders; the press order names its newspaper's
-- sales office as its vendor, so its lines carry the project code in the
-- sales detail analysis.
UPDATE ad_Order SET Project_Code = 'XM-' || SUBSTR(Order_ID, 3) WHERE Project_Code = '';
UPDATE ad_Order SET Vendor_ID = 3 WHERE Order_ID = 'BK261208001' AND Vendor_ID = 0;
