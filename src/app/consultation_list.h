#pragma once
#include <QString>
#include <functional>

class QWidget;
struct ReportLayout;

// The consultation page of the main window as the consultation commands use it
// (App::consultations()). The main window's consultation page implements it.
class ConsultationList {
public:
    // What the page's tool bar, "咨询转派工" and a double-click run.
    virtual void setCommandAction(const QString& id, std::function<void()> action) = 0;
    // The layout "打印" previews over the listed consultations.
    virtual void setReport(std::function<ReportLayout()> layout) = 0;
    // Makes the consultation current when the list shows it; false when it does not.
    virtual bool makeCurrent(qint64 number) = 0;
    // The page itself, the parent of its messages.
    virtual QWidget* widget() = 0;

protected:
    ~ConsultationList() = default;
};
