#pragma once
#include "random.h"
#include <QByteArray>
#include <QDate>

// Invented people and places. Texts are UTF-8, the form in which they are bound.
namespace datagen {

// A county whose identity-card area code and address go together.
struct Region {
    const char* code;
    const char* province;
    const char* city;
    const char* county;
};

// Surname and one or two given-name characters, drawn independently: invented combinations.
QByteArray personName(Random& r, bool male);
// The caregivers' home counties (mostly rural) and the agency's own city.
const Region& homeRegion(Random& r);
const Region& cityRegion(Random& r);
// 18 characters: area code, birth date, sequence (odd for men), check character (ISO 7064 MOD 11-2).
QByteArray identityNumber(Random& r, const Region& region, const QDate& birth, bool male);
// Eleven digits starting 13x, 15x or 18x.
QByteArray mobileNumber(Random& r);
// "河南省周口市太康县王集镇李庄村3组18号".
QByteArray villageAddress(Random& r, const Region& region);
// An address in the agency's city: "金水区文化路幸福小区3号楼2单元501".
QByteArray cityAddress(Random& r, bool withDistrict = true);
// Employer of a relative.
QByteArray employerName(Random& r);

} // namespace datagen
