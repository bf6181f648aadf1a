#pragma once
#include <QString>
#include <QStringList>

// The program's own details shown in "版权信息" and in the main window's status bar. They are
// deployment content: the file "about.ini" of the program directory (or beside the executable),
// section [about].
struct VendorDetails {
    QString name;
    QString address;
    QString postcode;
    QString telephone;
    QString fax;
    QString web;
    QStringList emails;

    // "<name>  服务热线：<telephone>", as far as the file gives them.
    QString statusText() const;
};

namespace maint {
QString vendorFilePath(const QString& programDir);
// Empty details when the file is missing.
VendorDetails readVendorDetails(const QString& programDir);
} // namespace maint
