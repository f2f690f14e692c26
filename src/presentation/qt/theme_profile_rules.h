#pragma once

#include <QString>

namespace erp::presentation {

// The extra rules of a layout profile ("finance_banking", "project_control", "pos_inventory",
// "crm_analytics") as a template whose ${key} placeholders build_qss fills; empty for any other.
QString profile_rules_template(const QString& profile);

} // namespace erp::presentation
