/*
 * Keeps the editable copy of one customer's relatives and moves it to and from the stored table.
 * Loading fills the work table, the editing functions address its rows by place, and writeBack
 * copies them out under a contract number. Places are counted in the natural order while the shown
 * query may be sorted, so reads through that query translate between the two. The work table is
 * shared through the data module, so loading another customer replaces the copy being edited.
 */
#include "relatives.h"
#include "db/data_module.h"
#include "db/values.h"
#include <limits>

namespace relatives {
namespace {

// The work table has no key of its own: rows are addressed by their rowid, read in the same
// natural order as ADODS_tmpkhqs reads the rows.
qint64 rowIdAt(TvelmoraDMForm& dm, int row)
{
    // The table is read afresh without a sort, so the place counts directly; -1 tells the caller
    // that no such row exists.
    Query q(dm.mainADOC, QStringLiteral("select rowid from [临时客户亲属]"));
    q.open();
    if (row < 0 || row >= q.recordCount())
        return -1;
    return q.value(row, 0).toLongLong();
}

// The row the list shows for a place in the natural order (the operator may have sorted it).
int listedAt(const Query& w, int place)
{
    for (int r = 0; r < w.recordCount(); ++r)
        if (w.statementRow(r) == place)
            return r;
    return -1;
}

void reopenAt(TvelmoraDMForm& dm, int row)
{
    // The place is clamped to the rows left: after removing place 2 of 3 rows, two remain and
    // place 1 becomes current. An empty table gets no current row.
    Query& w = dm.ADODS_tmpkhqs;
    w.open();
    if (!w.isEmpty())
        w.setCurrentRow(listedAt(w, qBound(0, row, w.recordCount() - 1)));
}

void bindRelative(Query& q, const Relative& r)
{
    q.setParam(QStringLiteral("xm"), r.name);
    q.setParam(QStringLiteral("gx"), r.relation);
    q.setParam(QStringLiteral("lxdh"), r.phone);
    q.setParam(QStringLiteral("sfzh"), r.idNumber);
    q.setParam(QStringLiteral("gzdw"), r.employer);
    q.setParam(QStringLiteral("zz"), r.address);
    q.setParam(QStringLiteral("bz"), r.remark);
}

void insertWorkRow(TvelmoraDMForm& dm, const Relative& r, const QDateTime& now)
{
    Query q(dm.mainADOC,
        QStringLiteral("insert into [临时客户亲属] "
                       "([姓名],[关系],[联系电话],[身份证号],[工作单位],[住址],[备注],[录入时间])"
                       " values(:xm,:gx,:lxdh,:sfzh,:gzdw,:zz,:bz,:lrsj)"));
    bindRelative(q, r);
    q.setParam(QStringLiteral("lrsj"), values::dateTimeText(now));
    q.exec();
}

QString text(const Query& q, int row, const QString& column)
{
    return q.value(row, column).toString();
}

} // namespace

Relative Relative::trimmed() const
{
    // The values are listed in the order Relative declares its fields; a field moved there has to
    // move here.
    return { name.trimmed(), relation.trimmed(), phone.trimmed(), idNumber.trimmed(), employer.trimmed(),
        address.trimmed(), remark.trimmed() };
}

void emptyWorkTable(TvelmoraDMForm& dm)
{
    dm.ADODS_tmpkhqs.close();
    Query(dm.mainADOC, QStringLiteral("delete from [临时客户亲属]")).exec();
    dm.ADODS_tmpkhqs.open();
}

void loadIntoWorkTable(TvelmoraDMForm& dm, const QString& contractNumber, const QDateTime& now)
{
    dm.ADODS_tmpkhqs.close();
    {
        // Delete and copies are one unit, so a failed insert does not leave a half-filled work
        // table. The block ends the transaction before the shown query is reopened.
        Transaction t(dm.mainADOC);
        Query(dm.mainADOC, QStringLiteral("delete from [临时客户亲属]")).exec();
        // This query belongs to the data module, so it is closed before its parameter changes and
        // again after the copying.
        Query& stored = dm.ADOQ_khqs;
        stored.close();
        stored.setParam(QStringLiteral("hth"), contractNumber);
        stored.open();
        for (int i = 0; i < stored.recordCount(); ++i)
            insertWorkRow(dm,
                { text(stored, i, QStringLiteral("姓名")), text(stored, i, QStringLiteral("关系")),
                    text(stored, i, QStringLiteral("联系电话")), text(stored, i, QStringLiteral("身份证号")),
                    text(stored, i, QStringLiteral("工作单位")), text(stored, i, QStringLiteral("住址")),
                    text(stored, i, QStringLiteral("备注")) },
                now);
        stored.close();
        t.commit();
    }
    reopenAt(dm, 0);
}

Relative workRow(TvelmoraDMForm& dm, int row)
{
    const Query& w = dm.ADODS_tmpkhqs;
    // From here row is the position in the shown list, which the cell reads below need.
    row = listedAt(w, row);
    return { text(w, row, QStringLiteral("姓名")), text(w, row, QStringLiteral("关系")),
        text(w, row, QStringLiteral("联系电话")), text(w, row, QStringLiteral("身份证号")),
        text(w, row, QStringLiteral("工作单位")), text(w, row, QStringLiteral("住址")),
        text(w, row, QStringLiteral("备注")) };
}

void appendToWorkTable(TvelmoraDMForm& dm, const Relative& r, const QDateTime& now)
{
    insertWorkRow(dm, r.trimmed(), now);
    reopenAt(dm, std::numeric_limits<int>::max()); // the new row is the last one
}

void changeInWorkTable(TvelmoraDMForm& dm, int row, const Relative& r, const QDateTime& now)
{
    // The rowid is looked up before the change, so the statement hits one row even when other rows
    // hold the same values. A place outside the table changes nothing.
    const qint64 id = rowIdAt(dm, row);
    if (id < 0)
        return;
    Query q(dm.mainADOC,
        QStringLiteral("update [临时客户亲属] set "
                       "[姓名]=:xm,[关系]=:gx,[联系电话]=:lxdh,[身份证号]=:sfzh,[工作单位]=:gzdw,"
                       "[住址]=:zz,[备注]=:bz,[录入时间]=:lrsj where rowid=:id"));
    bindRelative(q, r.trimmed());
    q.setParam(QStringLiteral("lrsj"), values::dateTimeText(now));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    reopenAt(dm, row);
}

void removeFromWorkTable(TvelmoraDMForm& dm, int row)
{
    const qint64 id = rowIdAt(dm, row);
    if (id < 0)
        return;
    Query q(dm.mainADOC, QStringLiteral("delete from [临时客户亲属] where rowid=:id"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // The successor has moved up to the removed row's place, so the same number points at it.
    reopenAt(dm, row);
}

void writeBack(TvelmoraDMForm& dm, const QString& contractNumber, bool replaceStored)
{
    if (replaceStored) {
        Query del(dm.mainADOC, QStringLiteral("delete from [客户亲属] where [合同号]=:hth"));
        del.setParam(QStringLiteral("hth"), contractNumber);
        del.exec();
    }
    Query& w = dm.ADODS_tmpkhqs;
    w.open();
    // The time of entry stays behind: this insert has no column for it.
    Query ins(dm.mainADOC,
        QStringLiteral(
            "insert into [客户亲属] ([合同号],[姓名],[关系],[联系电话],[身份证号],[工作单位],[住址],[备注])"
            " values(:hth,:xm,:gx,:lxdh,:sfzh,:gzdw,:zz,:bz)"));
    // The values go over as the work table holds them.
    static const char* const columns[][2] = { { "xm", "姓名" }, { "gx", "关系" }, { "lxdh", "联系电话" },
        { "sfzh", "身份证号" }, { "gzdw", "工作单位" }, { "zz", "住址" }, { "bz", "备注" } };
    // In the work table's natural order, whatever order the tab's grid shows.
    QVector<int> listed(w.recordCount());
    // Inverts the listing: a grid showing places 2, 0, 1 gives listed = 1, 2, 0, so walking listed
    // visits places 0, 1, 2.
    for (int r = 0; r < w.recordCount(); ++r)
        listed[w.statementRow(r)] = r;
    for (int i : std::as_const(listed)) {
        ins.setParam(QStringLiteral("hth"), contractNumber);
        for (const auto& c : columns)
            ins.setParam(QString::fromUtf8(c[0]), w.value(i, QString::fromUtf8(c[1])));
        ins.exec();
    }
    // The rows stay in the work table; just the query over them is closed.
    w.close();
}

} // namespace relatives
