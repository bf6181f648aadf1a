#pragma once
#include <QList>
#include <QString>

// What a write changed: the kind of record and its key (for most subjects the contract number).
// Operations note their changes on the connection; lists and the desk reload themselves from them.
enum class Subject {
    Customer,
    Placement,
    Ledger,
    SpecialService,
    CareRecord,
    Relative,
    Reward,
    Consultation,
    Employee,
    Leave,
    Wage,
    Goods,
    Operator,
    Settings, // key: the table changed (a lookup list, 护理类别信息, 特殊费用信息, 系统参数)
    Database, // the whole file was replaced (a restore) or reopened: everything reads afresh; no key
};

struct Change {
    Subject subject;
    QString key;
    bool operator==(const Change&) const = default;
};

using ChangeList = QList<Change>;

// True when the list holds a change of the subject, and of that key unless the key is empty; a
// replaced database touches every subject and key.
bool touches(const ChangeList& changes, Subject subject, const QString& key = {});
// True when the list holds the replacement of the whole database (Subject::Database).
bool replacesDatabase(const ChangeList& changes);
