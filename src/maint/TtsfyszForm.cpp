#include "TtsfyszForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QLineEdit>

TtsfyszForm::TtsfyszForm(App& app)
    : RecordEditorWindow(app.messages(), app.modal())
    , m_code(new QLineEdit(this))
    , m_item(new QLineEdit(this))
    , m_price(new MoneyField(this))
    , m_note(new QLineEdit(this))
{
    using F = systemsettings::FeeItem;
    setObjectName(QStringLiteral("TtsfyszForm"));
    setWindowTitle(QStringLiteral("特殊费用设置"));
    m_code->setObjectName(QStringLiteral("code"));
    m_item->setObjectName(QStringLiteral("item"));
    m_price->setObjectName(QStringLiteral("price"));
    m_note->setObjectName(QStringLiteral("note"));
    m_price->setRange(0, 99999999.99);
    frame().layOut({ { { QStringLiteral("编码："), m_code }, { QStringLiteral("项目："), m_item },
                         { QStringLiteral("价格："), m_price }, { QStringLiteral("说明："), m_note } },
        QSize(340, 200) });
    frame()
        .fields()
        .text(m_code, QStringLiteral("编码"), &F::code)
        .text(m_item, QStringLiteral("项目"), &F::name)
        .money(m_price, QStringLiteral("价格"), &F::price)
        .text(m_note, QStringLiteral("说明"), &F::note);
    frame().setMessageKinds(Messages::Error, Messages::Error);
    // The code is the key: typed for a new item, fixed once created.
    frame().setPrepare([this](bool adding) {
        m_code->setEnabled(adding);
        return true;
    });
    frame().setSaveOrRefuse([&app](const F& f, bool adding) {
        using R = systemsettings::Refusal;
        const R r = systemsettings::saveFeeItem(app.dm(), f, adding);
        if (r == R::None)
            return EntryRefusal {};
        return EntryRefusal { systemsettings::refusalText(r),
            r == R::NoFeeName      ? QStringLiteral("项目")
                : r == R::BadPrice ? QStringLiteral("价格")
                                   : QStringLiteral("编码") };
    });
    app.inputMethods().registerFields({ m_code, m_item, m_note });
}
