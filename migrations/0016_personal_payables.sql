-- The payments centre's personal debts sum the live personal and payable expenses still owed
-- to a named person: the partial index holds those rows alone, in the grouping's order.

CREATE INDEX ix_income_expense_personal_payables
    ON income_expense_entries (company_id, paid_by_name, currency)
    INCLUDE (amount, reimbursed_amount)
    WHERE is_deleted = false AND entry_type = 'expense'
      AND payment_channel IN ('payable', 'personal') AND amount > reimbursed_amount
      AND paid_by_name <> '';
