/*
 * Passes committed changes on as a signal and answers whether a change list concerns a given
 * record.
 */
#include "change_hub.h"
#include "connection.h"

bool touches(const ChangeList& changes, Subject subject, const QString& key)
{
    for (const Change& c : changes)
        if (c.subject == Subject::Database || (c.subject == subject && (key.isEmpty() || c.key == key)))
            return true;
    return false;
}

bool replacesDatabase(const ChangeList& changes)
{
    for (const Change& c : changes)
        if (c.subject == Subject::Database)
            return true;
    return false;
}

ChangeHub::ChangeHub(QObject* parent)
    : QObject(parent)
{
}

void ChangeHub::attach(Connection& c)
{
    // The observer captures this hub by pointer, so the hub has to live as long as the connection
    // may publish.
    c.setChangeObserver([this](const ChangeList& changes) { publish(changes); });
}

void ChangeHub::publish(const ChangeList& changes)
{
    if (!changes.isEmpty())
        emit changed(changes);
}
