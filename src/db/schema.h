#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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

// The layout version this program writes and reads (kept in the file's user_version). Files of
// an earlier layout are brought up to it at start-up by upgrade().
constexpr int kVersion = 1;

// Every table of the stored format, columns in physical order.
const QList<Table>& tables();
const Table* find(const QString& name);
// The twenty lookup lists (编号, 内容).
const QStringList& lookupLists();

// Creates every table and index in an empty database, at the current layout version.
void create(Connection& c);
// Brings a database of an earlier layout up to kVersion, keeping every stored row, its record
// numbers and the next record number of each table; a file already current is left alone. All or
// nothing. Throws DbError when the file is of a later layout than this program knows.
void upgrade(Connection& c);
// The layout version stored in the file.
int version(Connection& c);
// The indexes made for reading rather than for keys, each made only when missing.
QString readingIndexes();
// The definition of a table's column as created ("[name] TYPE [COLLATE NOCASE]").
QString columnDefinition(const Table& table, const Column& column);

} // namespace schema
