/*
 * Paints the start-up picture in layers, each over the one before: a gradient, two translucent
 * ellipses, then three lines of text.
 */
#include "splash.h"
#include <QLinearGradient>
#include <QPainter>

QPixmap splashPicture()
{
    QPixmap pm(500, 228);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 500, 228);
    g.setColorAt(0, QColor(255, 244, 232));
    g.setColorAt(1, QColor(250, 205, 170));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // Centre and radii: it spans x 340 to 520 and y -50 to 130, so the top and right edges cut it
    // off.
    p.drawEllipse(QPointF(430, 40), 90, 90);
    p.setBrush(QColor(230, 120, 60, 60));
    p.drawEllipse(QPointF(60, 210), 120, 60);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(150, 60, 20));
    p.drawText(QRect(0, 60, 500, 50), Qt::AlignCenter, QStringLiteral("澄栎月嫂家政派工管理系统"));
    f.setPixelSize(18);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(120, 70, 40));
    p.drawText(QRect(0, 112, 500, 30), Qt::AlignCenter, QStringLiteral("5.0 版"));
    f.setPixelSize(13);
    p.setFont(f);
    // The box is 490 wide, not 500, which leaves a margin of 10 on the right.
    p.drawText(QRect(0, 185, 490, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("欢迎使用"));
    p.end();
    return pm;
}
