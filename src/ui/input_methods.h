#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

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

    // Names of the input methods installed (fcitx5 or IBus engines); empty when neither is present.
    static QStringList installed();
    // Asks the running input-method framework to switch to the named method.
    static void switchTo(const QString& name);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QPointer<QWidget>> m_fields;
    QString m_name;
};
