-- Eight bookings (holds of time slots and pages before an order exists) of
-- the demo clients on the demo television, radio and newspaper slots, over
-- December 2026 to February 2027, in every status: unaudited, audited and
-- void. The list counts each booking's spots whose value is 0; an unaudited
-- booking with such spots can be neither taken back nor voided. Each spot
-- row falls on a running day of its slot inside the booking's period, Item
-- 1..n in slot and date order, with the booking's status and Line_No the
-- editor row it came from (1..n). The editor's save writes every spot anew,
-- of value 0: an unaudited booking, which it may still save, holds only such.

-- KE261201001: audited, 早间新闻前 every day for two weeks, every spot of value 1.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261201001', 1, 1, '电视', '20270104', '20270117', '20261220', '早间新闻前两周,已与客户确认', 'zhangwei', '20261201', 1, 'wangfang', '20261202');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 1, 1, '20270104', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 2, 1, '20270105', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 3, 1, '20270106', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 4, 1, '20270107', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 5, 1, '20270108', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 6, 1, '20270109', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 7, 1, '20270110', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 8, 1, '20270111', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 9, 1, '20270112', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 10, 1, '20270113', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 11, 1, '20270114', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 12, 1, '20270115', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 13, 1, '20270116', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201001', 14, 1, '20270117', 15, 1, 1, 1, 1);

-- KE261201002: unaudited, radio 早高峰路况 on weekdays, every spot of value 0.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261201002', 1, 2, '广播', '20261221', '20270103', '20261215', '年末路况时段,待客户回复', 'zhangwei', '20261201', 0, '', '');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 1, 4, '20261221', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 2, 4, '20261222', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 3, 4, '20261223', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 4, 4, '20261224', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 5, 4, '20261225', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 6, 4, '20261228', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 7, 4, '20261229', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 8, 4, '20261230', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 9, 4, '20261231', 30, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261201002', 10, 4, '20270101', 30, 1, 0, 0, 1);

-- KE261203001: unaudited, 黄金剧场 on weekends, two spots a day, every spot of value 0.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261203001', 2, 3, '电视', '20270201', '20270214', '20270115', '春节黄金剧场', 'lina', '20261203', 0, '', '');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203001', 1, 3, '20270206', 30, 2, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203001', 2, 3, '20270207', 30, 2, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203001', 3, 3, '20270213', 30, 2, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203001', 4, 3, '20270214', 30, 2, 0, 0, 1);

-- KE261203002: void, radio 晚高峰路况 on weekdays.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261203002', 2, 3, '广播', '20270111', '20270124', '20261231', '客户改投电视,作废', 'lina', '20261203', 2, 'wangfang', '20261210');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 1, 5, '20270111', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 2, 5, '20270112', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 3, 5, '20270113', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 4, 5, '20270114', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 5, 5, '20270115', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 6, 5, '20270118', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 7, 5, '20270119', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 8, 5, '20270120', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 9, 5, '20270121', 30, 1, 2, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261203002', 10, 5, '20270122', 30, 1, 2, 1, 1);

-- KE261205001: audited, newspaper A叠要闻版 every Friday.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261205001', 3, 4, '报纸', '20270108', '20270129', '20261225', '开盘整版,每周五', 'lina', '20261205', 1, 'wangfang', '20261207');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261205001', 1, 6, '20270108', 8, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261205001', 2, 6, '20270115', 8, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261205001', 3, 6, '20270122', 8, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261205001', 4, 6, '20270129', 8, 1, 1, 1, 1);

-- KE261208001: unaudited, newspaper B叠生活版 every Friday, every spot of value 0.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261208001', 3, 4, '报纸', '20270205', '20270226', '20270110', '生活版半版,待定', 'lina', '20261208', 0, '', '');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261208001', 1, 7, '20270205', 4, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261208001', 2, 7, '20270212', 4, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261208001', 3, 7, '20270219', 4, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261208001', 4, 7, '20270226', 4, 1, 0, 0, 1);

-- KE261210001: audited, 新闻联播前 every day, every third date of value 0.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261210001', 1, 1, '电视', '20261228', '20270110', '20261222', '新闻联播前,部分日期未确认', 'zhangwei', '20261210', 1, 'wangfang', '20261211');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 1, 2, '20261228', 15, 1, 1, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 2, 2, '20261229', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 3, 2, '20261230', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 4, 2, '20261231', 15, 1, 1, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 5, 2, '20270101', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 6, 2, '20270102', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 7, 2, '20270103', 15, 1, 1, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 8, 2, '20270104', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 9, 2, '20270105', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 10, 2, '20270106', 15, 1, 1, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 11, 2, '20270107', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 12, 2, '20270108', 15, 1, 1, 1, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 13, 2, '20270109', 15, 1, 1, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261210001', 14, 2, '20270110', 15, 1, 1, 1, 1);

-- KE261211001: unaudited, two slots in two editor rows: 早间新闻前 on Monday, Wednesday and Friday,
-- 新闻联播前 on weekends; every spot of value 0.
INSERT INTO ad_Keep (Keep_ID, Client_ID, Product_ID, Media_Type, Start_Date, End_Date, Keep_Dateline, Remark, Create_User, Create_Date, Status, Audit_User, Audit_Date) VALUES ('KE261211001', 2, 3, '电视', '20270215', '20270228', '20270131', '早间与新闻联播前联合预订', 'lina', '20261211', 0, '', '');
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 1, 1, '20270215', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 2, 1, '20270217', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 3, 1, '20270219', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 4, 1, '20270222', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 5, 1, '20270224', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 6, 1, '20270226', 15, 1, 0, 0, 1);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 7, 2, '20270220', 30, 1, 0, 0, 2);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 8, 2, '20270221', 30, 1, 0, 0, 2);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 9, 2, '20270227', 30, 1, 0, 0, 2);
INSERT INTO ad_Keep_Spot (Keep_ID, Item, Daypart_ID, Show_Date, Length, Spot, Status, "value", Line_No) VALUES ('KE261211001', 10, 2, '20270228', 30, 1, 0, 0, 2);
