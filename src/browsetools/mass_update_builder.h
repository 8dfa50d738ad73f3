#pragma once

namespace gig::system {

class MassUpdateClass;

// "Assign expression to": assembles the expression and condition of one grid row from lists of
// the fields, operators and functions. Ok keeps both; Cancel gives the row back the expression
// it had when the window opened and keeps the condition as typed. The caller checks the row.
void runExpressionBuilder(MassUpdateClass &update, int row);

} // namespace gig::system
