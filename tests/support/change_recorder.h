#pragma once
#include "db/connection.h"

// Takes the connection's published changes for a test: one list per commit (or per single write).
// They still reach the observer the connection had (an App's change hub), so windows reload as usual.
struct ChangeRecorder {
    explicit ChangeRecorder(Connection& c)
    {
        c.setChangeObserver([this, before = c.changeObserver()](const ChangeList& l) {
            commits.append(l);
            if (before)
                before(l);
        });
    }
    QList<ChangeList> commits;
};
