#pragma once
#include "print/report_document.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Compares the report's pages with the committed reference next to the test (reference/<name>);
// PRINT_UPDATE_REFERENCE=1 rewrites it.
inline void compareWithReference(const ReportDocument& doc, const QString& testFile, const QString& name)
{
    const QString path = QFileInfo(testFile).absolutePath() + QStringLiteral("/reference/") + name;
    const QString actual = doc.textDump();
    QFile f(path);
    if (qEnvironmentVariableIntValue("PRINT_UPDATE_REFERENCE")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path + " missing; run with PRINT_UPDATE_REFERENCE=1"));
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n');
    const QStringList got = actual.split('\n');
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        QVERIFY2(want[i] == got[i],
            qPrintable(
                QString("%1 line %2:\n  want %3\n  got  %4").arg(name).arg(i + 1).arg(want[i], got[i])));
    QCOMPARE(got.size(), want.size());
}
