#pragma once
#include <QString>

class TvelmoraDMForm;

// Operators, their passwords and the organisation profile: the writes behind the operator,
// permission, password and profile windows. Each write runs in one transaction.
namespace operators {

enum class AddRefusal { None, EmptyName, EmptyPassword, PasswordsDiffer, NameTaken };

// Checks a new operator in the order the operator window reports it; values are trimmed first.
AddRefusal checkNew(TvelmoraDMForm& dm, const QString& name, const QString& password, const QString& confirm);

// Adds the operator with the hash of the trimmed password and one permission row, all "no", for
// every function of the catalogue table. Either all of it is stored or nothing.
void add(TvelmoraDMForm& dm, const QString& name, const QString& password);

// Deletes the operator together with its permission rows. The super user is never deleted
// (returns false).
bool remove(TvelmoraDMForm& dm, const QString& name);

enum class PasswordRefusal { None, WrongOld, EmptyNew, Differ };

// Checks the old password exactly as typed, then stores the hash of the trimmed new one.
PasswordRefusal changePassword(TvelmoraDMForm& dm, const QString& name, const QString& oldTyped,
    const QString& newPassword, const QString& confirm);

struct Profile {
    QString name; // 用户名称
    QString phone; // 联系电话
    QString email; // 电子邮箱
    QString website; // 公司网址
    QString address; // 联系地址
};

Profile readProfile(TvelmoraDMForm& dm);
// Stores the trimmed profile in the one row of 用户信息 (making that row when a damaged database
// has none). Returns false, writing nothing, when the name is empty.
bool saveProfile(TvelmoraDMForm& dm, const Profile& profile);

} // namespace operators
