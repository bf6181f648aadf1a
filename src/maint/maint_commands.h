#pragma once
#include <QList>
#include <QObject>
#include <QString>

class App;
class TbackupForm;
class TbqxxForm;
class TrestoreForm;
class TsjqlForm;
class TsjysForm;
class TxtjsForm;
class TysgcForm;
class QWidget;

// The maintenance windows, created once at start-up (the module is the App's child; the App owns and
// deletes the windows it creates), and "系统维护" (backup, restore, compaction, clean-up), "版权信息" and
// "系统介绍", the automatic backup at exit, and the vendor panel of the status bar.
class MaintWindows : public QObject {
    Q_OBJECT
public:
    static MaintWindows* create(App& app);
    // The progress note first: restore, backup, compaction and clean-up hold on to it.
    QList<QWidget*> createWindows();
    // The automatic backup at exit goes into `exitBackupFolder`.
    void installCommands(const QString& exitBackupFolder);

    // The maintenance windows of a started App.
    static MaintWindows& of(App& app);

    TysgcForm* ysgcForm() const { return m_ysgc; }
    TrestoreForm* restoreForm() const { return m_restore; }
    TbackupForm* backupForm() const { return m_backup; }
    TsjysForm* sjysForm() const { return m_sjys; }
    TsjqlForm* sjqlForm() const { return m_sjql; }
    TbqxxForm* bqxxForm() const { return m_bqxx; }
    TxtjsForm* xtjsForm() const { return m_xtjs; }

private:
    explicit MaintWindows(App& app);

    App& m_app;
    TysgcForm* m_ysgc = nullptr;
    TrestoreForm* m_restore = nullptr;
    TbackupForm* m_backup = nullptr;
    TsjysForm* m_sjys = nullptr;
    TsjqlForm* m_sjql = nullptr;
    TbqxxForm* m_bqxx = nullptr;
    TxtjsForm* m_xtjs = nullptr;
};
