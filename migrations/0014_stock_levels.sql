-- The stock overview, every card's level per warehouse and the dashboard's stock value sum a
-- product's live movements by warehouse: with the quantities in the index they read the
-- index alone.

CREATE INDEX ix_stock_movements_levels
    ON stock_movements (company_id, product_id, warehouse_id)
    INCLUDE (quantity_in, quantity_out) WHERE is_deleted = false;
