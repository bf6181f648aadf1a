/*
 * Reads the vendor's details from an INI file and forms the status bar text from them; missing
 * entries simply stay empty.
 */
#include "vendor_details.h"
#include "db/deployment.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString VendorDetails::statusText() const
{
    // Without a telephone number the hotline label is left out too.
    if (telephone.isEmpty())
        return name;
    return name + QStringLiteral("  服务热线：") + telephone;
}

namespace maint {

QString vendorFilePath(const QString& programDir)
{
    return deployment::deliveredFile(programDir, QStringLiteral("about.ini"));
}

VendorDetails readVendorDetails(const QString& programDir)
{
    VendorDetails d;
    const QString path = vendorFilePath(programDir);
    if (!QFileInfo::exists(path))
        return d;
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("about"));
    const auto text
        = [&s](const char* key) { return s.value(QString::fromLatin1(key)).toString().trimmed(); };
    d.name = text("Name");
    d.address = text("Address");
    d.postcode = text("Postcode");
    d.telephone = text("Telephone");
    d.fax = text("Fax");
    d.web = text("Web");
    // QSettings returns a comma-separated value as a list and a quoted one as a single string.
    // Joining and splitting again on semicolons treats both alike: the list "a", "b;c" becomes
    // "a;b;c" and then three addresses. Blank pieces, such as one after a trailing semicolon, are
    // dropped.
    for (const QString& e :
        s.value(QStringLiteral("Email")).toStringList().join(QLatin1Char(';')).split(QLatin1Char(';')))
        if (!e.trimmed().isEmpty())
            d.emails.append(e.trimmed());
    return d;
}

} // namespace maint
