#pragma once
#include <QDateTime>
#include <QtGlobal>

class Connection;

// Writes a believable agency into a database: the sample data of `dispatch-admin demo`, the data the
// benchmarks run on and the test databases that need volume. Rows are written as the program's own
// operations write them (registration, start and end work, renewal, settlement, wage payment and
// collection), so that every screen finds them consistent.
namespace datagen {

struct Options {
    int customers = 3000;
    int employees = 300;
    int years = 4; // length of the history, ending at `end`
    quint64 seed = 1;
    QDateTime end; // the moment the history ends ("now" of the generated agency); invalid: the current time
};

struct Counts {
    int employees = 0;
    int customers = 0;
    int runningCustomers = 0; // still "上工" at the end
    int placements = 0;
    int ledgerRows = 0;
    int relatives = 0;
    int specialServices = 0;
    int careRecords = 0;
    int consultations = 0;
    int rewardsPenalties = 0;
    int leaves = 0;
    int advances = 0;
    int wagePayments = 0;
    int wageCollections = 0;
    int articles = 0; // goods in the catalogue (none when it held articles already)
    int stockMovements = 0;
};

// Fills the database, all in one transaction. The same options (seed and end included) give the same
// rows. Lookup entries, care categories, special-fee items and operators already in the database are
// used; a lookup list, the care categories or the special-fee items that are empty get a set of
// entries of our own first. Requires that the tables cleared by clearGenerated() hold no rows
// (std::invalid_argument otherwise, and for options out of range); engine errors throw DbError.
Counts generate(Connection& c, const Options& options);

// Empties every table generate() writes to (customers and all their rows, employees and all theirs,
// consultations, wages, goods and their movements); lookup lists, fee standards, operators and settings stay.
void clearGenerated(Connection& c);

} // namespace datagen
