#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Connection;

namespace schema {

enum class Kind { Text, Memo, Integer, Money, Date, DateTime, RecordNumber, YesNo, Number };

struct Column {
    QString name;
    Kind kind;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList uniqueKeys; // text keys compared without regard to case
    // Text columns naming another table's key: compared without regard to case like that key, so
    // a join on them can look the key up through its index.
    QStringList caselessColumns = {};
};

// Every table of the stored format, columns in physical order.
const QList<Table>& tables();
const Table* find(const QString& name);
// Indexes on the columns most lists select by (table, column), besides the unique keys.
const QList<std::pair<QString, QString>>& indexes();
// The twenty lookup lists (编号, 内容).
const QStringList& lookupLists();

// Creates every table and index in an empty database, and the version table with kVersion.
void create(Connection& c);

// The version of the stored format, kept in the one row of versionTable() on either engine; a
// later version adds to the format through numbered migrations.
constexpr int kVersion = 3;
const QString& versionTable(); // 数据库版本 ([版本], [创建时间])
// The version the open database records; 0 when it has no version table (made before it had one).
int storedVersion(Connection& c);

// One numbered, additive change of the stored format: its statements bring a database of the
// version before it to `version`, one list per engine. Version 1 is the version table itself, which
// files made by earlier releases do not have.
struct Migration {
    int version;
    QStringList file; // the embedded engine's statements
    QStringList server; // the server's statements
};
const QList<Migration>& migrations();
// The definition of a table's column as created ("[name] TYPE [COLLATE NOCASE]").
QString columnDefinition(const Table& table, const Column& column);
// The refusal of a database made by a newer program.
QString newerThanProgram(int stored);
// Applies the migrations the open file lacks, in one transaction, and records kVersion. Throws
// DbError (newerThanProgram()) when the file is newer than the program, and leaves it untouched.
void upgrade(Connection& c);

} // namespace schema
