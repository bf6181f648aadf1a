#pragma once
#include <QString>
#include <QStringList>

class TvelmoraDMForm;

namespace signin {

enum class Result { Ok, NoSuchOperator, WrongPassword };

// Every operator name in the order the operators were made, so the super user comes first.
QStringList operatorNames(TvelmoraDMForm& dm);
// Looks the operator up and checks the password exactly as typed.
Result check(TvelmoraDMForm& dm, const QString& name, const QString& typed);

// Replaces every password an earlier installation stored in plain form by its hash, all in one
// transaction, so no plain password stays in the file until its operator signs in again. Run once
// at start-up; returns how many were converted. Throws DbError (then nothing is converted).
int hashPlainPasswords(TvelmoraDMForm& dm);

} // namespace signin
