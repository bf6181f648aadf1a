/*
 * Prepares a dialog, then hands it to the virtual present(), so runners share the preparation and
 * differ only in how they show it.
 */
#include "modal.h"
#include "field_labels.h"
#include "tool_bar.h"
#include <QDialog>

int ModalRunner::run(QDialog& dialog)
{
    nameFieldsByLabels(&dialog);
    focusFirstField(&dialog);
    giveUsualKeys(dialog);
    return present(dialog);
}

int ModalRunner::present(QDialog& dialog)
{
    return dialog.exec();
}

int NonBlockingRunner::present(QDialog& dialog)
{
    dialog.show();
    // The dialog is still open, so there is no result yet; -1 is neither Accepted nor Rejected.
    return -1;
}
