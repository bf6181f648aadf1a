#pragma once
#include <QString>
#include <QStringList>

class TvelmoraDMForm;

namespace signin {

enum class Result { Ok, NoSuchOperator, WrongPassword };

// Every operator name, unsorted, as the sign-in lists show them.
QStringList operatorNames(TvelmoraDMForm& dm);
// Looks the operator up and checks the password exactly as typed. A password still stored in
// plain form by an earlier installation is replaced by its hash on the first successful check.
Result check(TvelmoraDMForm& dm, const QString& name, const QString& typed);

} // namespace signin
