/*
 * Paints the pictures of the main window at run time with QPainter, so no image files are loaded.
 * Plain backgrounds come back as pixmaps, while toolbar and page buttons come back as icons
 * holding a normal and an active picture. Sizes come from the navigation constants or from the
 * caller, and glyphs are drawn as offsets from a centre point. Every call paints afresh, and since
 * QPixmap is used, a QGuiApplication must exist first.
 */
#include "main_pictures.h"
#include "navigation.h"
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace mainpictures {

namespace {

// The order is shared with itemBand() and the cases of drawItemGlyph(): index 3 is 工资管理 and gets
// the coin. Changing the order here means changing the cases too. A missing entry would be a null
// pointer and draw no text.
const char* const kItems[navigation::kItemCount]
    = { "上工管理", "接待管理", "客户管理", "工资管理", "其它管理" };

// The families are tried in order, so a system without the first still gets a font with Chinese
// characters. The size is in pixels, not points, so that text keeps its proportion to the fixed
// pixel layout whatever the screen's resolution.
QFont uiFont(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei") });
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A new QPixmap has undefined content. Filling it with transparency keeps the corners outside a
// rounded button clear.
QPixmap blank(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// A small white glyph for navigation item i, centred at c.
void drawItemGlyph(QPainter& p, int i, QPointF c, const QColor& colour)
{
    // Paired with restore() at the end, so the caller's pen and brush survive the glyph.
    p.save();
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (i) {
    case 0: // a person
        p.drawEllipse(c + QPointF(0, -5), 4, 4);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0
        // to 180 * 16 is the upper half of the ellipse: the shoulders.
        p.drawArc(QRectF(c.x() - 8, c.y() + 1, 16, 14), 0, 180 * 16);
        break;
    case 1: // a speech bubble
        p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 7, 18, 12), 3, 3);
        p.drawLine(c + QPointF(-3, 5), c + QPointF(-6, 9));
        break;
    case 2: // a folder
        p.drawRect(QRectF(c.x() - 9, c.y() - 5, 18, 13));
        p.drawLine(c + QPointF(-9, -5), c + QPointF(-5, -9));
        p.drawLine(c + QPointF(-5, -9), c + QPointF(0, -9));
        break;
    case 3: // a coin
        p.drawEllipse(c, 8, 8);
        p.drawLine(c + QPointF(-3, -4), c + QPointF(0, 0));
        p.drawLine(c + QPointF(3, -4), c + QPointF(0, 0));
        p.drawLine(c + QPointF(0, 0), c + QPointF(0, 5));
        p.drawLine(c + QPointF(-3, 1), c + QPointF(3, 1));
        break;
    default: // four squares
        // k % 2 is the column and k / 2 the row, so k = 3 is shifted by 9 both ways. Squares of 7
        // at steps of 9 leave a gap of 2.
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(c.x() - 8 + (k % 2) * 9, c.y() - 8 + (k / 2) * 9, 7, 7));
        break;
    }
    p.restore();
}

} // namespace

// An index outside the items, such as -1, highlights none. The using line below finds the
// namespace and not this function of the same name, because only namespace names are considered
// there.
QPixmap navigation(int highlighted)
{
    using namespace navigation;
    QPixmap pm(kPictureWidth, kPictureHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, kPictureHeight);
    bg.setColorAt(0, QColor(255, 244, 230));
    bg.setColorAt(1, QColor(252, 226, 196));
    // The opaque fill covers the whole pixmap, which starts with undefined content.
    p.fillRect(pm.rect(), bg);
    // Header.
    QLinearGradient head(0, 0, 0, 42);
    head.setColorAt(0, QColor(214, 110, 40));
    head.setColorAt(1, QColor(180, 80, 25));
    p.fillRect(QRect(0, 0, kPictureWidth, 42), head);
    p.setPen(Qt::white);
    p.setFont(uiFont(17, true));
    p.drawText(QRect(0, 0, kPictureWidth, 42), Qt::AlignCenter, QStringLiteral("功能导航"));
    p.setPen(QPen(QColor(230, 170, 120), 1));
    p.drawLine(0, kPictureHeight - 1, kPictureWidth, kPictureHeight - 1);

    for (int i = 0; i < kItemCount; ++i) {
        const Band b = itemBand(i);
        // The bottom of a band is inclusive, hence the + 1: a band from 60 to 99 is 40 pixels
        // high. Taking the rectangle from itemBand() keeps the painted item in step with the band
        // other code gets for it.
        const QRectF r(10, b.top, 167, b.bottom - b.top + 1);
        const bool on = i == highlighted;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (on) {
            g.setColorAt(0, QColor(255, 170, 60));
            g.setColorAt(1, QColor(232, 110, 20));
        } else {
            g.setColorAt(0, QColor(255, 255, 255));
            g.setColorAt(1, QColor(250, 236, 218));
        }
        p.setPen(QPen(on ? QColor(190, 80, 10) : QColor(225, 180, 140), 1));
        p.setBrush(g);
        // Insetting by half a pixel puts the one-pixel outline on pixel centres, so antialiasing
        // does not smear its straight sides over two rows.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Glyph disc.
        const QPointF c(r.left() + 26, r.center().y());
        p.setPen(Qt::NoPen);
        // On the highlighted orange item the disc is translucent white, since the usual orange
        // would hardly show.
        p.setBrush(on ? QColor(255, 255, 255, 70) : QColor(214, 110, 40));
        p.drawEllipse(c, 15, 15);
        drawItemGlyph(p, i, c, Qt::white);
        p.setPen(on ? Qt::white : QColor(110, 55, 20));
        p.setFont(uiFont(16, true));
        // The text starts 48 pixels in, clear of the disc, which ends at 26 + 15 = 41.
        p.drawText(r.adjusted(48, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(kItems[i]));
        if (on) {
            QPainterPath arrow;
            arrow.moveTo(r.right() - 16, r.center().y() - 6);
            arrow.lineTo(r.right() - 8, r.center().y());
            arrow.lineTo(r.right() - 16, r.center().y() + 6);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The brush still holds the disc's colour; without this reset the open arrow would be
            // filled as a triangle.
            p.setBrush(Qt::NoBrush);
            p.drawPath(arrow);
        }
    }
    return pm;
}

QPixmap navigationFooter(int width, int height)
{
    // A pixmap with a zero side is null and cannot be painted on, so a width or height of 0 or
    // less becomes 1.
    QPixmap pm(qMax(1, width), qMax(1, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, pm.height());
    // The gradient starts with the colour on which navigation() ends its background, so the footer
    // can follow below it without a visible step.
    bg.setColorAt(0, QColor(252, 226, 196));
    bg.setColorAt(1, QColor(244, 196, 150));
    p.fillRect(pm.rect(), bg);
    // A few soft circles, the way a watermark would sit in the corner.
    for (int k = 0; k < 3; ++k) {
        // The circles climb to the right and shrink: k = 0 sits at 30% of the width, 30 pixels
        // above the bottom, with radius 50; k = 2 sits at 80%, 70 pixels above, with radius 30.
        QRadialGradient rg(QPointF(pm.width() * (0.3 + 0.25 * k), pm.height() - 30.0 - 20 * k), 50 - 10 * k);
        rg.setColorAt(0, QColor(255, 255, 255, 90));
        // Alpha reaches 0 exactly at the radius drawn below, so the circles have no hard edge.
        rg.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(rg);
        p.drawEllipse(rg.center(), rg.radius(), rg.radius());
    }
    return pm;
}

// The thin form is a plain darker gradient and returns early; the other form adds three waves.
// Sides below 1 are raised to 1, as in navigationFooter().
QPixmap band(int width, int height, bool thin)
{
    QPixmap pm(qMax(1, width), qMax(1, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    if (thin) {
        g.setColorAt(0, QColor(240, 150, 70));
        g.setColorAt(1, QColor(200, 95, 30));
        p.fillRect(pm.rect(), g);
        return pm;
    }
    g.setColorAt(0, QColor(255, 250, 242));
    g.setColorAt(0.6, QColor(253, 232, 206));
    g.setColorAt(1, QColor(240, 190, 140));
    p.fillRect(pm.rect(), g);
    // Waves along the right-hand side.
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        // At a height of 100 the three waves are based on y = 45, 60 and 75.
        const qreal y0 = pm.height() * (0.45 + 0.15 * k);
        wave.moveTo(pm.width() * 0.45, pm.height());
        // The control points lie above and below y0, which gives the swell. The path then runs
        // down the right edge and closes along the bottom, so the fill covers all beneath the
        // curve.
        wave.cubicTo(pm.width() * 0.6, y0 - 20, pm.width() * 0.8, y0 + 25, pm.width(), y0 - 10);
        wave.lineTo(pm.width(), pm.height());
        wave.closeSubpath();
        p.setPen(Qt::NoPen);
        // Alpha goes 35, 50, 65, and the overlapping waves add up, so the band gets denser towards
        // the lower right.
        p.setBrush(QColor(230, 130, 60, 35 + 15 * k));
        p.drawPath(wave);
    }
    return pm;
}

namespace {

// The keys are the command ids of toolbarPlaces(). An id without an entry gets grey here and a
// plain circle in drawToolGlyph(), so a new toolbar command needs an addition in both.
QColor toolColour(const QString& id)
{
    static const QHash<QString, QColor> colours {
        { QStringLiteral("onOffWork"), QColor(52, 120, 200) },
        { QStringLiteral("registerCustomer"), QColor(40, 160, 90) },
        { QStringLiteral("renewFees"), QColor(230, 150, 20) },
        { QStringLiteral("settle"), QColor(200, 70, 60) },
        { QStringLiteral("arrears"), QColor(225, 95, 30) },
        { QStringLiteral("settings"), QColor(100, 110, 130) },
        { QStringLiteral("help"), QColor(60, 150, 190) },
        { QStringLiteral("changePassword"), QColor(170, 120, 40) },
        { QStringLiteral("profile"), QColor(120, 90, 180) },
        { QStringLiteral("shiftChange"), QColor(30, 150, 150) },
        { QStringLiteral("exit"), QColor(190, 40, 40) },
    };
    return colours.value(id, QColor(120, 120, 120));
}

// Leaves its pen and brush set on the painter, unlike drawItemGlyph(); toolbarIcon() ends the
// painter straight afterwards. The offsets are fixed pixels meant for the 34-pixel square, so a
// smaller rectangle would not shrink the glyph.
void drawToolGlyph(QPainter& p, const QString& id, const QRectF& r)
{
    const QPointF c = r.center();
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (id == QLatin1String("onOffWork")) { // a magnifier over a list
        for (int k = 0; k < 3; ++k)
            p.drawLine(
                QPointF(r.left() + 7, r.top() + 9 + 6 * k), QPointF(r.left() + 16, r.top() + 9 + 6 * k));
        p.drawEllipse(QPointF(c.x() + 3, c.y() - 1), 6.5, 6.5);
        p.drawLine(QPointF(c.x() + 8, c.y() + 4), QPointF(c.x() + 12, c.y() + 9));
    } else if (id == QLatin1String("registerCustomer")) { // a person and a plus
        p.drawEllipse(QPointF(c.x() - 4, c.y() - 6), 5, 5);
        p.drawArc(QRectF(c.x() - 13, c.y() + 1, 18, 16), 0, 180 * 16);
        p.drawLine(QPointF(c.x() + 9, c.y() - 5), QPointF(c.x() + 9, c.y() + 5));
        p.drawLine(QPointF(c.x() + 4, c.y()), QPointF(c.x() + 14, c.y()));
    } else if (id == QLatin1String("renewFees")) { // a yuan coin
        p.drawEllipse(c, 11, 11);
        p.drawLine(c + QPointF(-5, -6), c + QPointF(0, -1));
        p.drawLine(c + QPointF(5, -6), c + QPointF(0, -1));
        p.drawLine(c + QPointF(0, -1), c + QPointF(0, 7));
        p.drawLine(c + QPointF(-5, 1), c + QPointF(5, 1));
        p.drawLine(c + QPointF(-5, 4), c + QPointF(5, 4));
    } else if (id == QLatin1String("settle")) { // a calculator
        p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 12, 18, 24), 2, 2);
        p.drawRect(QRectF(c.x() - 5, c.y() - 8, 10, 5));
        // With a round cap, a point is drawn as a dot as wide as the pen. The four keys fall at
        // (-4, 2), (4, 2), (-4, 8) and (4, 8) from the centre.
        for (int k = 0; k < 4; ++k)
            p.drawPoint(QPointF(c.x() - 4 + (k % 2) * 8, c.y() + 2 + (k / 2) * 6));
    } else if (id == QLatin1String("arrears")) { // a bell
        QPainterPath bell;
        bell.moveTo(c.x() - 9, c.y() + 6);
        // The second curve mirrors the first about the vertical axis, and both meet at the top of
        // the bell, 10 above the centre.
        bell.cubicTo(c.x() - 7, c.y() + 2, c.x() - 9, c.y() - 10, c.x(), c.y() - 10);
        bell.cubicTo(c.x() + 9, c.y() - 10, c.x() + 7, c.y() + 2, c.x() + 9, c.y() + 6);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawLine(c + QPointF(-2, 10), c + QPointF(2, 10));
    } else if (id == QLatin1String("settings")) { // a gear
        p.drawEllipse(c, 4, 4);
        // Eight teeth, 45 degrees apart, run from radius 7 to 11 and so cross the rim of radius 8
        // drawn after them. For k = 2 the tooth points straight down, as y grows downwards.
        for (int k = 0; k < 8; ++k) {
            const qreal a = k * M_PI / 4;
            p.drawLine(c + QPointF(qCos(a) * 7, qSin(a) * 7), c + QPointF(qCos(a) * 11, qSin(a) * 11));
        }
        p.drawEllipse(c, 8, 8);
    } else if (id == QLatin1String("help")) { // a question mark
        p.drawEllipse(c, 11, 11);
        QPainterPath q;
        q.moveTo(c.x() - 4, c.y() - 3);
        q.cubicTo(c.x() - 4, c.y() - 9, c.x() + 5, c.y() - 9, c.x() + 4, c.y() - 3);
        q.cubicTo(c.x() + 3, c.y(), c.x(), c.y(), c.x(), c.y() + 3);
        p.drawPath(q);
        p.drawPoint(c + QPointF(0, 7));
    } else if (id == QLatin1String("changePassword")) { // a key
        p.drawEllipse(QPointF(c.x() - 5, c.y() - 4), 6, 6);
        p.drawLine(c + QPointF(0, 1), c + QPointF(10, 11));
        p.drawLine(c + QPointF(6, 7), c + QPointF(9, 4));
        p.drawLine(c + QPointF(8, 9), c + QPointF(11, 6));
    } else if (id == QLatin1String("profile")) { // an identity card
        p.drawRoundedRect(QRectF(c.x() - 12, c.y() - 8, 24, 17), 2, 2);
        p.drawEllipse(QPointF(c.x() - 5, c.y() - 1), 3, 3);
        p.drawLine(c + QPointF(2, -3), c + QPointF(8, -3));
        p.drawLine(c + QPointF(2, 2), c + QPointF(8, 2));
    } else if (id == QLatin1String("shiftChange")) { // two arrows going round
        // Two arcs of 150 degrees leave gaps of 30 between them. The arrowheads sit where the arcs
        // begin: at 30 degrees and radius 10 that is (8.7, -5), and the second is the same point
        // turned by 180 degrees.
        p.drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 30 * 16, 150 * 16);
        p.drawArc(QRectF(c.x() - 10, c.y() - 10, 20, 20), 210 * 16, 150 * 16);
        p.drawLine(c + QPointF(8.7, -5), c + QPointF(9, -11));
        p.drawLine(c + QPointF(8.7, -5), c + QPointF(3, -6));
        p.drawLine(c + QPointF(-8.7, 5), c + QPointF(-9, 11));
        p.drawLine(c + QPointF(-8.7, 5), c + QPointF(-3, 6));
    } else if (id == QLatin1String("exit")) { // a power sign
        p.drawArc(QRectF(c.x() - 10, c.y() - 9, 20, 20), 120 * 16, -240 * 16);
        p.drawLine(c + QPointF(0, -12), c + QPointF(0, 0));
    } else {
        p.drawEllipse(c, 8, 8);
    }
}

} // namespace

// Qt picks the Active picture while the pointer is over the button, and derives a disabled look
// from the Normal one by itself.
QIcon toolbarIcon(const QString& id)
{
    QIcon icon;
    for (const bool active : { false, true }) {
        QPixmap pm = blank(36, 36);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free on each side of the 36-pixel picture, so the outline is not cut
        // off.
        const QRectF r(1, 1, 34, 34);
        QColor base = toolColour(id);
        // Lightening the base before the gradient is built carries the change into both gradient
        // colours and the outline. A factor of 118 means 18% brighter.
        if (active)
            base = base.lighter(118);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, base.lighter(130));
        g.setColorAt(1, base.darker(110));
        p.setPen(QPen(base.darker(130), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 8, 8);
        drawToolGlyph(p, id, r);
        // The painter must finish before the icon takes the pixmap, as a pixmap should not be
        // shared while it is still being painted.
        p.end();
        icon.addPixmap(pm, active ? QIcon::Active : QIcon::Normal);
    }
    return icon;
}

// The caption is painted into the picture, so a changed caption needs a new icon. It takes the
// caption instead of an id because a place may show a text of its own.
QIcon pageButton(const QString& caption)
{
    using namespace navigation;
    QIcon icon;
    for (const bool active : { false, true }) {
        QPixmap pm = blank(kButtonWidth, kButtonHeight);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, kButtonWidth - 1, kButtonHeight - 1);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (active) {
            g.setColorAt(0, QColor(255, 190, 100));
            g.setColorAt(1, QColor(236, 120, 30));
        } else {
            g.setColorAt(0, QColor(255, 252, 246));
            g.setColorAt(1, QColor(248, 214, 170));
        }
        p.setPen(QPen(QColor(205, 110, 40), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 10, 10);
        // A round mark at the left, then the caption.
        const QPointF c(24, kButtonHeight / 2.0);
        p.setPen(Qt::NoPen);
        // As in navigation(), the mark turns translucent white on the orange active face.
        p.setBrush(active ? QColor(255, 255, 255, 120) : QColor(214, 110, 40));
        p.drawEllipse(c, 12, 12);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(c + QPointF(-4, 0), c + QPointF(-1, 4));
        p.drawLine(c + QPointF(-1, 4), c + QPointF(5, -4));
        p.setPen(active ? Qt::white : QColor(110, 55, 20));
        // Captions over five characters get the smaller font to fit the fixed width: 客户欠费提醒 has
        // six and uses 15 pixels, 客户档案 has four and uses 17.
        p.setFont(uiFont(caption.size() > 5 ? 15 : 17, true));
        // The caption is centred in the space right of the mark, which ends at 24 + 12 = 36, not
        // in the whole button.
        p.drawText(r.adjusted(40, 0, -6, 0), Qt::AlignCenter, caption);
        p.end();
        icon.addPixmap(pm, active ? QIcon::Active : QIcon::Normal);
    }
    return icon;
}

} // namespace mainpictures
