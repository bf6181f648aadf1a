#include "modal.h"
#include <QDialog>

int ModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

int NonBlockingRunner::run(QDialog& dialog)
{
    dialog.show();
    return -1;
}
