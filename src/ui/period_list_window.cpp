/*
 * Joins a dialog to a list frame and passes its commands on to it. The constructor leaves the
 * frame null and the commands use it unchecked, so build() has to run before them.
 */
#include "period_list_window.h"
#include "modal.h"

PeriodListWindow::PeriodListWindow(ModalRunner& modal, const QString& objectName, const QString& caption)
    : m_modal(modal)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void PeriodListWindow::build(Query& query, Messages& messages, ListDescription description, QSize size,
    ChangeHub& hub, const QList<Subject>& subjects)
{
    // Replaces whatever the caller set, and must precede the move into the frame.
    description.totals = true; // every period list is a history or a statistics
    m_frame = new ListFrame(*this, query, messages, std::move(description));
    m_frame->fillWindow(size);
    m_frame->reloadOn(hub, subjects);
}

DataGrid* PeriodListWindow::grid() const
{
    return m_frame->grid();
}

void PeriodListWindow::openFromMain()
{
    // Nothing is opened when beforeOpening() declines, and no window is run when openThisMonth()
    // returns false.
    if (beforeOpening() && m_frame->openThisMonth())
        m_modal.run(*this);
}

void PeriodListWindow::query()
{
    m_frame->search();
}

TQorinPreview* PeriodListWindow::print()
{
    return m_frame->print();
}
