/*
 * Shows the vendor's details as rich text beside a picture painted in code. openFromMain() reads
 * the details from the program folder at each opening, showDetails() builds an HTML table from
 * them for the label, and a clicked link is passed to the desktop. The details are HTML-escaped in
 * showDetails() before they enter the markup, because row() inserts its arguments as they are.
 */
#include "TbqxxForm.h"
#include "app/app.h"
#include "ui/modal.h"
#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

// The program's picture: its initials on a soft green field.
QPixmap picture()
{
    QPixmap pm(120, 120);
    // A new pixmap starts with undefined content; the transparent fill also keeps the corners
    // outside the rounded square see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 120);
    g.setColorAt(0, QColor(120, 190, 140));
    g.setColorAt(1, QColor(40, 120, 80));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The square leaves a margin of 4 pixels on each side: 4 + 112 + 4 = 120.
    p.drawRoundedRect(QRectF(4, 4, 112, 112), 18, 18);
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 120, 120), Qt::AlignCenter, QStringLiteral("澄栎"));
    return pm;
}

// An empty value gives an empty string, so a missing detail leaves no row with a bare label. The
// value may contain markup such as links, so the caller has to escape plain text first.
QString row(const QString& label, const QString& value)
{
    if (value.isEmpty())
        return {};
    // Both values go in through one arg() call, so a "%1" or "%2" inside a value is not taken for
    // a placeholder.
    return QStringLiteral("<tr><td align=\"right\">%1</td><td>%2</td></tr>").arg(label, value);
}

} // namespace

TbqxxForm::TbqxxForm(App& app)
    : m_app(app)
    , m_picture(new QLabel(this))
    , m_details(new QLabel(this))
{
    setObjectName(QStringLiteral("TbqxxForm"));
    setWindowTitle(QStringLiteral("版权信息"));
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setPixmap(picture());
    m_picture->setAlignment(Qt::AlignTop);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setTextFormat(Qt::RichText);
    m_details->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The links go to the desktop: the browser for the web site, the mail program for "mailto:".
    m_details->setOpenExternalLinks(false);
    // QLabel emits linkActivated only while it does not open external links itself, so this
    // handler depends on the setting above.
    connect(m_details, &QLabel::linkActivated, this,
        [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addSpacing(12);
    top->addWidget(m_details, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 20, 20, 16);
    v->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    v->addLayout(buttons);
    setFixedSize(520, 270);
}

void TbqxxForm::openFromMain()
{
    showDetails(maint::readVendorDetails(m_app.programDir()));
    m_app.modal().run(*this);
}

void TbqxxForm::showDetails(const VendorDetails& d)
{
    QString rows;
    rows += row(QStringLiteral("地址："), d.address.toHtmlEscaped());
    rows += row(QStringLiteral("邮编："), d.postcode.toHtmlEscaped());
    rows += row(QStringLiteral("电话："), d.telephone.toHtmlEscaped());
    rows += row(QStringLiteral("传真："), d.fax.toHtmlEscaped());
    if (!d.web.isEmpty()) {
        const QString url = d.web.contains(QLatin1String("://")) ? d.web : QStringLiteral("http://") + d.web;
        rows += row(QStringLiteral("网址："),
            QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), d.web.toHtmlEscaped()));
    }
    // The mail addresses share one row, separated by line breaks; with none, the joined text is
    // empty and row() drops the row.
    QStringList mails;
    for (const QString& e : d.emails)
        mails.append(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(e.toHtmlEscaped()));
    rows += row(QStringLiteral("邮箱："), mails.join(QStringLiteral("<br>")));
    m_details->setText(QStringLiteral(
        "<p><b>澄栎月嫂家政派工管理系统 5.0</b></p><p>%1</p><table cellspacing=\"4\">%2</table>")
                           .arg(d.name.toHtmlEscaped(), rows));
}
