#pragma once
#include <QSize>

class QWidget;

// Maximises a window; where no window manager does that, it is given its screen's available area.
void showFillingScreen(QWidget* window);

// A window that opens at the given size and can be resized (and maximised) from there, its layout
// handing the room to the grid; never smaller than its layout needs. Called again before the window
// shows, it changes the size the window opens at.
void setOpeningSize(QWidget* window, QSize size);
// The size given by setOpeningSize(); an invalid size when none was given.
QSize openingSize(const QWidget* window);
