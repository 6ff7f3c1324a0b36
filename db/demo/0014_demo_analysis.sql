-- Sources and areas of the demo clients and vendors, so that the
-- classification analyses group them by more than one value.
UPDATE crm_Client SET Client_Source = '电话营销', Client_Area = '华北' WHERE Client_ID IN (1, 4);
UPDATE crm_Client SET Client_Source = '广告宣传', Client_Area = '华东' WHERE Client_ID = 2;
UPDATE crm_Client SET Client_Source = '客户介绍', Client_Area = '华南' WHERE Client_ID = 3;
UPDATE sms_Vendor SET Vendor_Source = '主动联系' WHERE Vendor_ID IN (1, 3);
UPDATE sms_Vendor SET Vendor_Source = '同行介绍' WHERE Vendor_ID IN (2, 4, 5);
