#pragma once

namespace gig::system {

// The sales browse: every sale of the Customer table by customer name (tab 1) or by items
// purchased (tab 2). Refunded sales show the customer's name in red, and a click on an e-mail
// address starts a new message to it. Insert, Change, Delete and View call UpdateCustomer.
void Sales();

} // namespace gig::system
