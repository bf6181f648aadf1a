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
