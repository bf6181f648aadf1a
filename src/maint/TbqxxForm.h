#pragma once
#include "vendor_details.h"
#include <QDialog>

class App;
class QLabel;

// "版权信息": the program's own details from the deployment file; web and mail addresses are links
// opened through the desktop.
class TbqxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TbqxxForm(App& app);

    // Reads the details again and shows the window.
    void openFromMain();
    void showDetails(const VendorDetails& d);

    QLabel* detailsLabel() const { return m_details; }

private:
    App& m_app;
    QLabel* m_picture;
    QLabel* m_details;
};
