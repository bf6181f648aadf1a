#include "layout_store.h"
#include "app.h"
#include "settings_file.h"

QString SettingsLayoutStore::operatorName() const
{
    return m_app.session().currentOperator;
}

QMap<QString, QString> SettingsLayoutStore::read(const QString& user, const QString& window)
{
    if (user.isEmpty() || m_app.programDir().isEmpty())
        return {};
    // Operators' names are told apart regardless of case, as the operators' table does.
    const QString prefix = settingsfile::layoutKey(user, window, {});
    QMap<QString, QString> out;
    const QMap<QString, QString> all
        = settingsfile::readSection(m_app.settingsPath(), settingsfile::layoutSection());
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            out.insert(it.key().mid(prefix.size()), it.value());
    }
    return out;
}

void SettingsLayoutStore::write(
    const QString& user, const QString& window, const QMap<QString, QString>& items)
{
    if (user.isEmpty() || m_app.programDir().isEmpty())
        return;
    QMap<QString, QString> values;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        values.insert(settingsfile::layoutKey(user, window, it.key()), it.value());
    // A layout that cannot be kept (a read-only program directory) is no reason to trouble the operator.
    settingsfile::writeValues(m_app.settingsPath(), settingsfile::layoutSection(), values, nullptr);
}
