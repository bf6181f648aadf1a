#include "window_geometry.h"
#include <QScreen>
#include <QWidget>

void showFillingScreen(QWidget* window)
{
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}
