#pragma once
#include "print/report_document.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The report written to PDF and read back by pdftotext in drawing order: every page gives exactly
// the strings drawn on it (blanks aside), so copying or searching the file finds what is printed.
inline void comparePdfText(const ReportDocument& doc, const QString& name)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(doc.writePdf(pdf, &error), qPrintable(error));
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), { "-raw", "-enc", "UTF-8", pdf, "-" });
    QVERIFY2(extract.waitForFinished(60000) && extract.exitStatus() == QProcess::NormalExit
            && extract.exitCode() == 0,
        "pdftotext (poppler-utils) could not read the report");
    const QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
    QVERIFY2(pages.size() >= doc.pageCount(), qPrintable(name));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int i = 0; i < doc.pageCount(); ++i) {
        QString want;
        for (const auto& item : doc.page(i).items)
            want += item.lines.isEmpty() ? item.text : item.lines.join(QString());
        want.remove(blanks);
        QString got = pages[i];
        got.remove(blanks);
        QVERIFY2(got == want,
            qPrintable(QStringLiteral("%1 page %2 as text:\n  want %3\n  got  %4")
                           .arg(name)
                           .arg(i + 1)
                           .arg(want, got)));
    }
}

// Compares the report's pages with the committed reference next to the test (reference/<name>);
// PRINT_UPDATE_REFERENCE=1 rewrites it. The report's PDF must read as the same texts.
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
    comparePdfText(doc, name);
}
