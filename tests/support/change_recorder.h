#pragma once
#include "db/connection.h"

// Takes the connection's published changes for a test: one list per commit (or per single write).
struct ChangeRecorder {
    explicit ChangeRecorder(Connection& c)
    {
        c.setChangeObserver([this](const ChangeList& l) { commits.append(l); });
    }
    QList<ChangeList> commits;
};
