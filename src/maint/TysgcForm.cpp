/*
 * Shows a small frameless note above other windows during a long operation. begin places and
 * paints it before the work starts, end hides it, and m_ending tells closeEvent which of the two
 * situations it is in.
 */
#include "TysgcForm.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TysgcForm::TysgcForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("TysgcForm"));
    setFixedSize(292, 46);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text->setObjectName(QStringLiteral("progressText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setAutoFillBackground(true);
    m_text->setFrameShape(QFrame::Panel);
    m_text->setFrameShadow(QFrame::Raised);
    QPalette p = m_text->palette();
    p.setColor(QPalette::Window, QColor(204, 255, 204));
    p.setColor(QPalette::WindowText, Qt::black);
    m_text->setPalette(p);
    layout->addWidget(m_text);
}

void TysgcForm::begin(const QString& title, const QString& text)
{
    setWindowTitle(title);
    m_text->setText(text);
    // Example: a free area of 1920 x 1040 at 0,0 has its centre at 959,519 and the note at 145,22,
    // so the note moves to 814,497.
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Paint now: the operation that follows keeps the event loop busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TysgcForm::end()
{
    m_ending = true;
    hide();
    m_ending = false;
}

QString TysgcForm::text() const
{
    return m_text->text();
}

void TysgcForm::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open; only a close during end() passes.
    if (m_ending)
        e->accept();
    else
        e->ignore();
}
