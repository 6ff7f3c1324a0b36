-- Whether a system media type has ratings: the order output offers its
-- ratings template only then.
ALTER TABLE sys_MediaType_Control ADD COLUMN GRPs_Flag SMALLINT NOT NULL DEFAULT 0;
