#pragma once
#include "change.h"
#include <QObject>

class Connection;

// Hands the changes a connection published on commit to every subscriber, in one list per commit.
class ChangeHub : public QObject {
    Q_OBJECT
public:
    explicit ChangeHub(QObject* parent = nullptr);

    // Publishes the connection's changes through this hub from now on.
    void attach(Connection& c);
    void publish(const ChangeList& changes);

signals:
    void changed(const ChangeList& changes);
};
