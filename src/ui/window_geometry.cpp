/*
 * Sets how large windows open, keeping the wanted size in a dynamic property so that it can still
 * be read after the window is resized.
 */
#include "window_geometry.h"
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {
const char* const kOpeningSize = "openingSize";
}

void showFillingScreen(QWidget* window)
{
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

void setOpeningSize(QWidget* window, QSize size)
{
    // Earlier limits, such as a fixed size, would otherwise clamp the resize() below.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Changing a flag hides a window already shown, so it is set only when missing.
    if (window->isWindow() && !(window->windowFlags() & Qt::WindowMaximizeButtonHint))
        window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    window->setProperty(kOpeningSize, size);
    window->resize(size);
}

QSize openingSize(const QWidget* window)
{
    return window->property(kOpeningSize).toSize();
}
