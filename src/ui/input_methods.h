#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

// The preferred input method of text fields: fields register once; the configured name is applied
// at start-up, and a field with a name switches the keyboard to it when it receives the focus.
class InputMethods : public QObject {
    Q_OBJECT
public:
    explicit InputMethods(QObject* parent = nullptr);
    void registerField(QWidget* field);
    void registerFields(std::initializer_list<QWidget*> fields);
    void apply(const QString& name);
    QString applied() const { return m_name; }
    static QString preferredOf(const QWidget* field);

    // Hands the names of the input methods installed (fcitx5 or IBus engines; none when neither is
    // present) to `done`, which runs only while `context` lives. fcitx5's profile is read at once;
    // IBus is asked in the background and given a few seconds, so a window that lists the methods
    // is never held up by it.
    static void findInstalled(QObject* context, std::function<void(const QStringList&)> done);
    // The input methods of an fcitx5 profile: the items of its groups, not the groups' own names.
    static QStringList fcitx5Methods(const QString& profileText);
    // Asks the running input-method framework to switch to the named method.
    static void switchTo(const QString& name);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QPointer<QWidget>> m_fields;
    QString m_name;
};
