#pragma once

#include <QString>

namespace gig::system {

struct ReportType;

// The field dictionary a report type hands the designer: entries of five "|"-ended fields
// (text, two numbers, expression, picture): the report type, its table, each field of the table
// in record order with its description and picture, then the two prompt functions.
QString fieldDictionary(const ReportType &type);

} // namespace gig::system
