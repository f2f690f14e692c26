-- An order's card, its receipt or dispatch and an offer's conversion read the lines by their
-- order or offer; without these each of them scans every order's or offer's lines.

CREATE INDEX ix_order_lines_order_id ON order_lines (order_id);
CREATE INDEX ix_offer_lines_offer_id ON offer_lines (offer_id);
