#pragma once
#include <QString>

// Operator passwords are stored as Argon2id strings that carry their own salt and parameters.
namespace passwords {

QString hash(const QString& password);
// Checks the typed text, exactly as typed, against the stored value, in constant time. A value
// stored in plain form by an earlier installation is compared as it stands (see needsRehash()).
bool verify(const QString& stored, const QString& typed);
bool needsRehash(const QString& stored);

} // namespace passwords
