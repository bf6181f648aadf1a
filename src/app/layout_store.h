#pragma once
#include "ui/window_layouts.h"

class App;

// The window layouts of the operators in a section of their own of the settings file.
class SettingsLayoutStore : public LayoutStore {
public:
    explicit SettingsLayoutStore(App& app)
        : m_app(app)
    {
    }
    QString operatorName() const override;
    QMap<QString, QString> read(const QString& user, const QString& window) override;
    void write(const QString& user, const QString& window, const QMap<QString, QString>& items) override;

private:
    App& m_app;
};
