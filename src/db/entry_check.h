#pragma once
#include "db_error.h"
#include <QList>
#include <QString>
#include <functional>

// The rules an operation sets for an editor's entry before it is saved, in the order they are
// checked. Each names the column of the field it is about, so an editor puts the focus there.
//
//     QList<EntryCheck<LeaveEntry>> checks()
//     {
//         return { { "员工姓名", "请选择请假员工！", [](const LeaveEntry& e) { return blank(e.employeeName);
//         } },
//             { "请假事由", "请输入请假事由！", [](const LeaveEntry& e) { return blank(e.reason); } } };
//     }
//     QString checkEntry(const LeaveEntry& e) { return firstRefusal(checks(), e).text; }

// A refusal: its text (empty: none) and the column of the field it is about.
struct EntryRefusal {
    QString text;
    QString column;
    bool refused() const { return !text.isEmpty(); }
};

template <class Record> struct EntryCheck {
    QString column;
    QString refusal;
    std::function<bool(const Record&)> broken;
};

// The first check the entry breaks, or no refusal.
template <class Record> EntryRefusal firstRefusal(const QList<EntryCheck<Record>>& checks, const Record& r)
{
    for (const auto& c : checks)
        if (c.broken(r))
            return { c.refusal, c.column };
    return {};
}

// Throws OperationRefused with the first refusal of `checks` (the operations' own guard, so nothing
// is written whatever the caller checked).
template <class Record> void requireChecks(const QList<EntryCheck<Record>>& checks, const Record& r)
{
    if (const EntryRefusal bad = firstRefusal(checks, r); bad.refused())
        throw OperationRefused(bad.text);
}

// True for a text of spaces only: the editors' "must be filled in".
inline bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}
