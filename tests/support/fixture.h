#pragma once
#include "app/app.h"
#include "test_database.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// A fresh delivered database in a temporary program directory, an App over it with recorded
// messages and non-blocking modal windows, and helpers to sign in and read what was stored.
class TestProgram : public TestData {
public:
    static const QString kAdminPassword;
    static const QByteArray kKey;

    TestProgram();
    ~TestProgram();

    const QString& dir() const { return m_dirPath; }
    // Starts the App (no splash). Returns what App::start returned.
    bool start();
    // Ends the App and makes a new one over the same program directory, as a restart of the program
    // does; start() it again.
    void restart();
    App& app() { return *m_app; }
    TvelmoraDMForm& dm() { return m_app->dm(); }
    Connection& db() override { return m_app->dm().mainADOC; }
    RecordingMessages messages;
    NonBlockingRunner modal;

    // Signs in through the sign-in window; fails the test when the sign-in is refused.
    void signIn(const QString& name = QStringLiteral("超级用户"), const QString& password = kAdminPassword);
    // Adds an operator with the given password and the functions allowed (all others "no").
    void addOperator(const QString& name, const QString& password, const QStringList& allowed = {});

private:
    QTemporaryDir m_dir;
    QString m_dirPath;
    std::unique_ptr<App> m_app;
};
