/*
 * Creates the goods windows and ties them to the commands of the main window. The actions use the
 * window pointers, which are null until createWindows() has run, so that must happen before a
 * command is triggered.
 */
#include "goods_commands.h"
#include "ThpdaForm.h"
#include "TspjthForm.h"
#include "TspjthcxForm.h"
#include "TspxxForm.h"
#include "app/app.h"

GoodsWindows::GoodsWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    // of() searches for this exact name and uses the result unchecked, so the names must match and
    // create() must have run for that App.
    setObjectName(QStringLiteral("goodsWindows"));
}

GoodsWindows* GoodsWindows::create(App& app)
{
    return new GoodsWindows(app);
}

QList<QWidget*> GoodsWindows::createWindows()
{
    m_hpda = new ThpdaForm(m_app);
    m_spxx = new TspxxForm(m_app);
    m_spjth = new TspjthForm(m_app);
    m_spjthcx = new TspjthcxForm(m_app);
    return { m_hpda, m_spxx, m_spjth, m_spjthcx };
}

GoodsWindows& GoodsWindows::of(App& app)
{
    return *app.findChild<GoodsWindows*>(QStringLiteral("goodsWindows"), Qt::FindDirectChildrenOnly);
}

void GoodsWindows::installCommands()
{
    m_app.setCommandAction(QStringLiteral("goods"), [this] { m_hpda->openFromMain(); });
    // Stock in and stock out share one window, set to its direction at each opening.
    m_app.setCommandAction(QStringLiteral("stockIn"), [this] { m_spjth->openForMode(stock::Direction::In); });
    m_app.setCommandAction(
        QStringLiteral("stockOut"), [this] { m_spjth->openForMode(stock::Direction::Out); });
    m_app.setCommandAction(QStringLiteral("stockStats"), [this] { m_spjthcx->openFromMain(); });
}
