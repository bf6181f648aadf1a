/*
 * Switches the desktop's input method when the operator enters a field that prefers one. The
 * preferred name is kept as a dynamic property on each registered field; an event filter reads it
 * back on focus-in and hands it to the fcitx5 or ibus command-line tool. Fields may be registered
 * before or after a name is applied, since both steps write the property. The names to choose from
 * are looked up separately, from the fcitx5 profile or from ibus.
 */
#include "input_methods.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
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
    // A name of blanks alone becomes empty, which turns switching off for the registered fields.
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
        // An object that is no widget casts to null and gives an empty name, so nothing is
        // switched.
        const QString name = preferredOf(qobject_cast<QWidget*>(o));
        if (!name.isEmpty())
            switchTo(name);
    }
    // The event is never consumed: the field must still get its focus-in.
    return false;
}

QStringList InputMethods::fcitx5Methods(const QString& profileText)
{
    // Each group is a section "[Groups/n]" whose Name is the group's; its input methods are the
    // sections "[Groups/n/Items/m]".
    static const QRegularExpression itemSection(QStringLiteral("^\\[Groups/\\d+/Items/\\d+\\]$"));
    QStringList names;
    bool inItem = false;
    for (const QString& raw : profileText.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inItem = itemSection.match(line).hasMatch();
            continue;
        }
        // Group sections carry a Name too, hence the check: "Name=Default" under "[Groups/0]" is
        // skipped, "Name=pinyin" under "[Groups/0/Items/1]" gives "pinyin". A method listed in
        // several groups is kept once, at its first place.
        if (inItem && line.startsWith(QStringLiteral("Name="))) {
            const QString n = line.mid(5).trimmed();
            if (!n.isEmpty() && !names.contains(n))
                names.append(n);
        }
    }
    return names;
}

// Calls done before returning when fcitx5 is used or ibus is absent, but later, from the event
// loop, when ibus has to be asked. If context is destroyed first, the process goes with it and
// done is not called.
void InputMethods::findInstalled(QObject* context, std::function<void(const QStringList&)> done)
{
    const QString profile = QDir::homePath() + QStringLiteral("/.config/fcitx5/profile");
    if (!QStandardPaths::findExecutable(QStringLiteral("fcitx5")).isEmpty() && QFile::exists(profile)) {
        QFile f(profile);
        done(f.open(QIODevice::ReadOnly) ? fcitx5Methods(QString::fromUtf8(f.readAll())) : QStringList());
        return;
    }
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (ibus.isEmpty()) {
        done({});
        return;
    }
    auto* p = new QProcess(context);
    QObject::connect(p, &QProcess::finished, context, [p, done](int code, QProcess::ExitStatus status) {
        QStringList names;
        if (status == QProcess::NormalExit && code == 0) {
            const auto lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
            for (const auto& l : lines)
                if (!l.trimmed().isEmpty())
                    names.append(l.trimmed());
        }
        p->deleteLater();
        done(names);
    });
    // A process that fails to start emits no finished(), so done is called from here instead.
    QObject::connect(p, &QProcess::errorOccurred, context, [p, done](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return; // the other errors end in finished()
        p->deleteLater();
        done({});
    });
    // A daemon that does not answer is given up on; finished() then reports no engines.
    QTimer::singleShot(5000, p, [p] { p->kill(); });
    p->start(ibus, { QStringLiteral("list-engine"), QStringLiteral("--name-only") });
}

void InputMethods::switchTo(const QString& name)
{
    // The name goes to the tool as a single argument; no shell is involved.
    const QString fcitx = QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote"));
    // fcitx5 goes first; ibus is tried only when fcitx5-remote is not found.
    if (!fcitx.isEmpty()) {
        QProcess::startDetached(fcitx, { QStringLiteral("-s"), name });
        return;
    }
    const QString ibus = QStandardPaths::findExecutable(QStringLiteral("ibus"));
    if (!ibus.isEmpty())
        QProcess::startDetached(ibus, { QStringLiteral("engine"), name });
}
