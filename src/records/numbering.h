#pragma once
#include <QDate>
#include <QString>

class TvelmoraDMForm;

// Contract and receipt numbers.
namespace numbering {

// The largest contract number in use plus one, six digits; "010001" on an empty table.
// Throws OperationRefused past 999999 rather than repeat a number.
QString nextContractNumber(TvelmoraDMForm& dm);
// "yymmdd" of the day and the next four-digit sequence among that day's receipts, from 0001.
// Throws OperationRefused past 9999 receipts in a day.
QString nextReceiptNumber(TvelmoraDMForm& dm, const QDate& day);

} // namespace numbering
