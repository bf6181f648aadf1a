#pragma once
#include "db/data_module.h"
#include <QTemporaryDir>
#include <QVariant>

// Statements a test runs to prepare rows and read back what was stored.
class TestData {
public:
    virtual ~TestData() = default;
    virtual Connection& db() = 0;

    // One value of a select; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    int count(const QString& table, const QString& where = {}, const QVariantMap& params = {});
    int exec(const QString& sql, const QVariantMap& params = {});
};

// A fresh delivered database in a temporary program directory, opened through a data module of its
// own: the light fixture of the operation tests, without the App and its windows.
class TestDatabase : public TestData {
public:
    static const QString kAdminPassword;
    static const QByteArray kKey;

    TestDatabase();
    ~TestDatabase() override;

    // Copies a freshly delivered database (made once per test process) into `dir`.
    static void deliverInto(const QString& dir);

    const QString& dir() const { return m_dirPath; }
    // Opens the connection. False (with a test warning) when it cannot be opened.
    bool start();
    TvelmoraDMForm& dm() { return m_dm; }
    Connection& db() override { return m_dm.mainADOC; }

private:
    QTemporaryDir m_dir;
    QString m_dirPath;
    TvelmoraDMForm m_dm;
};
