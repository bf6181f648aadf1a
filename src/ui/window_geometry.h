#pragma once
class QWidget;

// Maximises a window; where no window manager does that, it is given its screen's available area.
void showFillingScreen(QWidget* window);
