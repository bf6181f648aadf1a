#include "look.h"
#include "look_dialogs.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>

namespace look {

namespace {

constexpr const char* kGreyed = "dispatchReadOnlyLook";

bool isReadOnlyField(const QWidget* w)
{
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    return false;
}

// Gives a read-only field the window colour as its ground, and a field made editable again the
// ground of the application palette. A spin box's own line edit follows its spin box.
void follow(QWidget* w)
{
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && qobject_cast<QLineEdit*>(w))
        return;
    const bool readOnly = isReadOnlyField(w);
    if (readOnly == w->property(kGreyed).toBool())
        return;
    w->setProperty(kGreyed, readOnly);
    QPalette p = w->palette();
    const QPalette base = QApplication::palette(w);
    for (const auto group : { QPalette::Active, QPalette::Inactive })
        p.setBrush(group, QPalette::Base,
            readOnly ? base.brush(group, QPalette::Window) : base.brush(group, QPalette::Base));
    w->setPalette(p);
}

class ReadOnlyLook : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t == QEvent::Polish || t == QEvent::ReadOnlyChange) && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                follow(w);
            else if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && t == QEvent::Polish)
                speakChinese(*dialog);
        }
        return false;
    }
};

} // namespace

void install(QApplication& app)
{
    if (app.property(kGreyed).toBool())
        return;
    app.setProperty(kGreyed, true);
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPointSizeF(QApplication::font().pointSizeF());
    QApplication::setFont(f);
    // Qt's own dialogs speak the loaded Chinese translations; the platform's follow the system.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app.installEventFilter(new ReadOnlyLook(&app));
}

bool looksReadOnly(const QWidget* w)
{
    return w && w->property(kGreyed).toBool();
}

} // namespace look
