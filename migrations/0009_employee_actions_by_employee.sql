-- An employee's card reads its history by employee; payrolls have their own unique key on
-- (employee_id, period), the other four action tables need these so as not to scan everyone's.

CREATE INDEX ix_employee_advances_employee_id ON employee_advances (employee_id);
CREATE INDEX ix_employee_leaves_employee_id ON employee_leaves (employee_id);
CREATE INDEX ix_employee_overtimes_employee_id ON employee_overtimes (employee_id);
CREATE INDEX ix_employee_bonuses_employee_id ON employee_bonuses (employee_id);
