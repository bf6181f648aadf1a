#pragma once
#include <QString>
#include <stdexcept>

// An error reported by the database engine. what() and engineText() carry the engine's own text;
// statement() the SQL that failed (never a key or password: those never reach a statement).
class DbError : public std::runtime_error {
public:
    DbError(const QString& engineText, const QString& statement = {})
        : std::runtime_error(engineText.toStdString())
        , m_engineText(engineText)
        , m_statement(statement)
    {
    }
    const QString& engineText() const { return m_engineText; }
    const QString& statement() const { return m_statement; }

private:
    QString m_engineText;
    QString m_statement;
};

// An operation refused for a reason the operator can act on; the text is shown as a warning.
class OperationRefused : public std::runtime_error {
public:
    explicit OperationRefused(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
