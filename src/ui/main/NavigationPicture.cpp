/*
 * Shows a picture prepared in the constructor for the highlighted item, so a new highlight needs
 * just a repaint. A press is turned into an item number, highlighted and then emitted.
 */
#include "NavigationPicture.h"
#include "main_pictures.h"
#include "navigation.h"
#include <QMouseEvent>
#include <QPainter>

NavigationPicture::NavigationPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigation"));
    setFixedSize(navigation::kPictureWidth, navigation::kPictureHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < navigation::kItemCount; ++i)
        m_pictures[i] = mainpictures::navigation(i);
    setCursor(Qt::PointingHandCursor);
}

void NavigationPicture::setHighlighted(int item)
{
    // An invalid number is ignored, which keeps m_highlighted a valid index into m_pictures.
    if (item < 0 || item >= navigation::kItemCount || item == m_highlighted)
        return;
    m_highlighted = item;
    update();
}

void NavigationPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_pictures[m_highlighted]);
}

void NavigationPicture::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int item = navigation::itemAt(pos.x(), pos.y());
    if (item < 0)
        return;
    setHighlighted(item);
    // Also emitted for the item already highlighted.
    emit itemPressed(item);
}
