/*
 * Sets up the application object, the messages and the modal runner before the App that is given
 * them, then starts it and runs the event loop.
 */
#include "app.h"
#include "db/deployment.h"
#include "db/private_files.h"
#include "dispatch_application.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    // Before anything reads the key.
    privatefiles::protectProcess();
    DispatchApplication qapp(argc, argv);
    // Signing in hides its window before signedIn() runs; that gap must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    App::installChineseTranslations();
    look::install(qapp);

    BoxMessages messages;
    qapp.setMessages(&messages);
    ModalRunner modal;
    App app(messages, modal);
    if (!app.start(deployment::programDirectory()))
        return 1;
    app.showSignIn();
    // The timer fires only once exec() is running.
    if (qEnvironmentVariableIntValue("DISPATCH_EXIT_AFTER_START") == 1)
        QTimer::singleShot(0, &qapp, [] { QApplication::quit(); });
    return QApplication::exec();
}
