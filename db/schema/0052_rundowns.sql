-- One run-down per medium and airing day: two users who create the same one
-- at once cannot both store it. The unique index replaces the plain one.
DROP INDEX ix_s_AdList_Media;
CREATE UNIQUE INDEX ux_s_AdList_Media_Date ON s_AdList (Media_ID, Show_Date);
