-- The home page counts a user's clients due for contact today at every
-- sign-in: owner and next-contact date together find them without reading
-- the owner's other clients.
CREATE INDEX ix_crm_Client_Owner_Next ON crm_Client (Create_User, Date1);
