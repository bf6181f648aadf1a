#pragma once
#include <QStringList>

class QTextStream;

// dispatch-admin demo [--customers N] [--employees N] [--years N] [--seed N] [--force]
// Fills the delivered database of the program directory with sample data: customers over the given
// years ending now, with placements, payments and settlements, and the employees who cared for them.
// A database that already holds customers or employees is left alone unless --force is given, which
// first empties the customer, employee, consultation and wage tables. `args` are the words after the
// command (a leading "demo" is skipped). Returns the exit status: 0 done, 1 refused or failed, 2 usage.
int runDemo(const QStringList& args, QTextStream& out);
