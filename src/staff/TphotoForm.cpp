/*
 * Puts one picture into a label that fills the window without margins, then sizes and places the
 * window before running it modally.
 */
#include "TphotoForm.h"
#include "app/app.h"
#include "ui/modal.h"
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TphotoForm::TphotoForm(App& app)
    : m_app(app)
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("TphotoForm"));
    setWindowTitle(QStringLiteral("查看图片"));
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setScaledContents(true);
    // The explicit minimum lets the window shrink below the picture's size.
    m_picture->setMinimumSize(1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_picture);
}

void TphotoForm::showPicture(const QImage& picture, const QWidget* over)
{
    m_picture->setPixmap(QPixmap::fromImage(picture));
    const int w = picture.width(), h = picture.height();
    const int mw = over ? over->width() : 0, mh = over ? over->height() : 0;
    resize(w, h);
    // A 600-wide picture over a 1000-wide window starts at x = 200.
    move(w > mw ? 0 : (mw - w) / 2, h > mh ? 0 : (mh - h) / 2);
    m_app.modal().run(*this);
}
