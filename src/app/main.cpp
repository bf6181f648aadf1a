#include "app.h"
#include "db/deployment.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    BoxMessages messages;
    ModalRunner modal;
    App app(messages, modal);
    if (!app.start(deployment::programDirectory()))
        return 1;
    app.showSignIn();
    if (qEnvironmentVariableIntValue("DISPATCH_EXIT_AFTER_START") == 1)
        QTimer::singleShot(0, &qapp, [] { QApplication::quit(); });
    return QApplication::exec();
}
