#pragma once
#include <QDialog>

class App;
class QLabel;

// "查看图片": one photo at its own size, stretched to the window.
class TphotoForm : public QDialog {
    Q_OBJECT
public:
    explicit TphotoForm(App& app);

    // Sizes the window to the picture and centres it over `over` (the main window); a side larger
    // than the main window starts at 0. Shows it modally.
    void showPicture(const QImage& picture, const QWidget* over);
    QLabel* pictureLabel() const { return m_picture; }

private:
    App& m_app;
    QLabel* m_picture;
};
