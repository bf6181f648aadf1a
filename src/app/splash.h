#pragma once
#include <QPixmap>

// The start-up picture, drawn by the program: 500 × 228.
QPixmap splashPicture();
