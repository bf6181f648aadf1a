#pragma once
#include <QList>
#include <QString>

// The functions that the guarded-open check knows, with their categories and denial messages.
struct PermissionEntry {
    QString category;
    QString function;
    QString denial;
};

const QList<PermissionEntry>& permissionCatalogue();
const PermissionEntry* findPermission(const QString& function);

inline const QString& superUserName()
{
    static const QString n = QStringLiteral("超级用户");
    return n;
}
