#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box of the program goes through this interface. The program shows real boxes;
// tests install a Recorder that captures the texts and answers the questions.
class Messages {
public:
    enum Kind { Error, Warning, Exclamation, Information, Question };
    virtual ~Messages() = default;
    // Shows a message; for Question returns true on OK. Title is "提示信息" unless given.
    virtual bool show(Kind kind, const QString& text, const QString& title = {}, QWidget* parent = nullptr)
        = 0;

    void error(const QString& text, QWidget* parent = nullptr) { show(Error, text, {}, parent); }
    void warning(const QString& text, QWidget* parent = nullptr) { show(Warning, text, {}, parent); }
    void exclamation(const QString& text, QWidget* parent = nullptr) { show(Exclamation, text, {}, parent); }
    void information(const QString& text, QWidget* parent = nullptr) { show(Information, text, {}, parent); }
    bool question(const QString& text, const QString& title = {}, QWidget* parent = nullptr)
    {
        return show(Question, text, title, parent);
    }
    static QString defaultTitle() { return QStringLiteral("提示信息"); }

    // An editor's save: a refusal (when there is one) is shown as a warning and the focus put on
    // `field`; returns true when refused.
    bool refused(const QString& refusal, QWidget* field, QWidget* parent);
    // Runs a write; an operation's refusal is shown as a warning, an engine error with the engine's
    // text. Returns true when it went through.
    bool written(const std::function<void()>& write, QWidget* parent);
    // Runs other work with the database (a list opened, a drop-down filled); an engine error is
    // shown with the engine's text. Returns true when it went through.
    bool ran(const std::function<void()>& work, QWidget* parent);
};

// Real message boxes with OK / Cancel.
class BoxMessages : public Messages {
public:
    bool show(Kind kind, const QString& text, const QString& title, QWidget* parent) override;
};

// Captures messages for tests; questions are answered from `answers` (true when it runs out).
class RecordingMessages : public Messages {
public:
    struct Entry {
        Kind kind;
        QString text;
        QString title;
    };
    bool show(Kind kind, const QString& text, const QString& title, QWidget*) override
    {
        entries.append({ kind, text, title.isEmpty() ? defaultTitle() : title });
        if (kind == Question)
            return answers.isEmpty() ? true : answers.takeFirst();
        return true;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& e : entries)
            t.append(e.text);
        return t;
    }
    QString last() const { return entries.isEmpty() ? QString() : entries.last().text; }
    void clear() { entries.clear(); }
    QList<Entry> entries;
    QList<bool> answers;
};
