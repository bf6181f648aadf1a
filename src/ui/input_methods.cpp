#include "input_methods.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QWidget>

namespace {
const char* kProperty = "preferredInputMethod";
}

InputMethods::InputMethods(QObject* parent)
    : QObject(parent)
{
}

void InputMethods::registerField(QWidget* field)
{
    if (!field)
        return;
    m_fields.append(field);
    field->installEventFilter(this);
    field->setProperty(kProperty, m_name);
}

void InputMethods::registerFields(std::initializer_list<QWidget*> fields)
{
    for (QWidget* f : fields)
        registerField(f);
}

void InputMethods::apply(const QString& name)
{
    m_name = name.trimmed();
    for (const auto& f : m_fields)
        if (f)
            f->setProperty(kProperty, m_name);
}

QString InputMethods::preferredOf(const QWidget* field)
{
    return field ? field->property(kProperty).toString() : QString();
}

bool InputMethods::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const QString name = preferredOf(qobject_cast<QWidget*>(o));
        if (!name.isEmpty())
            switchTo(name);
    }
    return false;
}

QStringList InputMethods::installed()
{
    QStringList names;
    // fcitx5 keeps the configured input methods in its profile.
    const QString profile = QDir::homePath() + QStringLiteral("/.config/fcitx5/profile");
    if (!QStandardPaths::findExecutable(QStringLiteral("fcitx5")).isEmpty() && QFile::exists(profile)) {
        QFile f(profile);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QString line = in.readLine().trimmed();
                if (line.startsWith(QStringLiteral("Name=")) && !line.contains(QLatin1Char('/'))) {
                    const QString n = line.mid(5).trimmed();
                    if (!n.isEmpty() && !names.contains(n))
                        names.append(n);
                }
            }
        }
        return names;
    }
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (!ibus.isEmpty()) {
        QProcess p;
        p.start(ibus, { QStringLiteral("list-engine"), QStringLiteral("--name-only") });
        if (p.waitForFinished(2000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            const auto lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const auto& l : lines)
                if (!l.trimmed().isEmpty())
                    names.append(l.trimmed());
        }
    }
    return names;
}

void InputMethods::switchTo(const QString& name)
{
    // The name goes to the tool as a single argument; no shell is involved.
    const QString fcitx = QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote"));
    if (!fcitx.isEmpty()) {
        QProcess::startDetached(fcitx, { QStringLiteral("-s"), name });
        return;
    }
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (!ibus.isEmpty())
        QProcess::startDetached(ibus, { QStringLiteral("engine"), name });
}
