#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures of the main window, drawn by the program: the toolbar's icons and band, the navigation
// picture in its five highlighted forms, and the picture buttons of the button pages.
namespace mainpictures {

// The navigation picture (186 × 442) with item `highlighted` (0 to 4) highlighted.
QPixmap navigation(int highlighted);
// The decorative picture below the navigation picture.
QPixmap navigationFooter(int width, int height);
// The background of the toolbar band and of the thin bands around the main area.
QPixmap band(int width, int height, bool thin);
// The picture of a toolbar command (by command id), 36 × 36.
QIcon toolbarIcon(const QString& id);
// A picture button of a button page (162 × 50) with its caption drawn in, in normal and active form.
QIcon pageButton(const QString& caption);

} // namespace mainpictures
