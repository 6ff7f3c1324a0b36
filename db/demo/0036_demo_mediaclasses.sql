-- The media type classes: a type for each kind of demo medium, a class
-- under each, and the page categories of the press classes.
INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('1', '电视');
INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('2', '广播');
INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('3', '报纸');
INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('4', '杂志');
INSERT INTO m_Media_Type1 (Media_Type1, Media_Type_Name1) VALUES ('5', '户外');
INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('1', '1', '卫视频道');
INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('2', '2', '交通广播');
INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('3', '3', '综合日报');
INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('4', '4', '时尚期刊');
INSERT INTO m_Media_Type2 (Media_Type2, Media_Type1, Media_Type_Name2) VALUES ('5', '5', 'LED大屏');
INSERT INTO m_Media_Type3 (Media_Type3, Media_Type2, Media_Type_Name3) VALUES ('1', '3', '要闻版');
INSERT INTO m_Media_Type3 (Media_Type3, Media_Type2, Media_Type_Name3) VALUES ('2', '3', '生活版');
INSERT INTO m_Media_Type3 (Media_Type3, Media_Type2, Media_Type_Name3) VALUES ('3', '4', '封底');
INSERT INTO m_Media_Type3 (Media_Type3, Media_Type2, Media_Type_Name3) VALUES ('4', '4', '内页');
