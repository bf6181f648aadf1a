#pragma once
#include <QString>
#include <functional>

namespace maint {

// A maintenance step that did not happen; the text is for the operator and never holds the key.
class MaintenanceError {
public:
    explicit MaintenanceError(QString text)
        : m_text(std::move(text))
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Reports how far a long copy has come (pages done of all pages).
using Progress = std::function<void(int done, int total)>;

} // namespace maint
