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
};

// Every table of the stored format, columns in physical order.
const QList<Table>& tables();
const Table* find(const QString& name);
// The twenty lookup lists (编号, 内容).
const QStringList& lookupLists();

// Creates every table and index in an empty database.
void create(Connection& c);

} // namespace schema
