#pragma once
#include <QString>

class TvelmoraDMForm;

namespace customerremoval {

// Deletes the customer with everything filed under its contract number: placements, care records,
// relatives, special services, ledger rows, rewards and penalties, wage payments, and the customer
// row itself, in one transaction. Throws DbError (then nothing is deleted).
void deleteCustomer(TvelmoraDMForm& dm, const QString& contractNumber);

} // namespace customerremoval
