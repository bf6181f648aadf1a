#include "goods_commands.h"
#include "ThpdaForm.h"
#include "TspjthForm.h"
#include "TspjthcxForm.h"
#include "app/app.h"
#include "ui/main/TmainForm.h"

void installGoodsCommands(App& app)
{
    TmainForm* main = app.mainForm();
    main->setCommandAction(QStringLiteral("goods"), [&app] { app.hpdaForm()->openFromMain(); });
    main->setCommandAction(
        QStringLiteral("stockIn"), [&app] { app.spjthForm()->openForMode(stock::Direction::In); });
    main->setCommandAction(
        QStringLiteral("stockOut"), [&app] { app.spjthForm()->openForMode(stock::Direction::Out); });
    main->setCommandAction(QStringLiteral("stockStats"), [&app] { app.spjthcxForm()->openFromMain(); });
}
