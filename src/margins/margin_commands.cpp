/*
 * Creates the margin list window and ties it to its menu command; create() comes first, then
 * createWindows().
 */
#include "margin_commands.h"
#include "MarginListForm.h"
#include "app/app.h"

MarginWindows::MarginWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("marginWindows"));
}

MarginWindows* MarginWindows::create(App& app)
{
    return new MarginWindows(app);
}

QList<QWidget*> MarginWindows::createWindows()
{
    m_list = new MarginListForm(m_app);
    return { m_list };
}

MarginWindows& MarginWindows::of(App& app)
{
    // Dereferenced unchecked, so create() must have run for this App.
    return *app.findChild<MarginWindows*>(QStringLiteral("marginWindows"), Qt::FindDirectChildrenOnly);
}

void MarginWindows::installCommands()
{
    // m_list is read when the command runs, not here.
    m_app.setCommandAction(QStringLiteral("marginList"), [this] { m_list->openFromMain(); });
}
