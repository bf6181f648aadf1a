#include "TspxxForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QLineEdit>

TspxxForm::TspxxForm(App& app)
    : RecordEditorWindow(app.messages(), app.modal())
    , m_number(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_model(new QLineEdit(this))
    , m_unit(new QLineEdit(this))
    , m_purchase(new MoneyField(this))
    , m_sale(new MoneyField(this))
    , m_maker(new QLineEdit(this))
    , m_note(new QLineEdit(this))
{
    using A = articles::Article;
    setObjectName(QStringLiteral("TspxxForm"));
    setWindowTitle(QStringLiteral("商品信息"));
    m_number->setObjectName(QStringLiteral("number"));
    m_name->setObjectName(QStringLiteral("name"));
    m_model->setObjectName(QStringLiteral("model"));
    m_unit->setObjectName(QStringLiteral("unit"));
    m_purchase->setObjectName(QStringLiteral("purchasePrice"));
    m_sale->setObjectName(QStringLiteral("salePrice"));
    m_maker->setObjectName(QStringLiteral("maker"));
    m_note->setObjectName(QStringLiteral("note"));
    m_purchase->setRange(0, 99999999.99);
    m_sale->setRange(0, 99999999.99);
    frame().layOut(
        { { { QStringLiteral("商品编号："), m_number }, { QStringLiteral("商品名称："), m_name },
              { QStringLiteral("规格型号："), m_model }, { QStringLiteral("单    位："), m_unit },
              { QStringLiteral("预设进价："), m_purchase }, { QStringLiteral("预设出价："), m_sale },
              { QStringLiteral("生产厂商："), m_maker }, { QStringLiteral("备    注："), m_note } },
            QSize(360, 330) });
    frame()
        .fields()
        .text(m_number, QStringLiteral("商品编号"), &A::number)
        .text(m_name, QStringLiteral("商品名称"), &A::name)
        .text(m_model, QStringLiteral("规格型号"), &A::model)
        .text(m_unit, QStringLiteral("单位"), &A::unit)
        .money(m_purchase, QStringLiteral("预设进价"), &A::purchasePrice)
        .money(m_sale, QStringLiteral("预设出价"), &A::salePrice)
        .text(m_maker, QStringLiteral("生产厂商"), &A::maker)
        .text(m_note, QStringLiteral("备注"), &A::note);
    frame().setMessageKinds(Messages::Error, Messages::Error);
    // The number is the key: typed for a new article, fixed once created.
    frame().setPrepare([this](bool adding) {
        m_number->setEnabled(adding);
        return true;
    });
    frame().setSaveOrRefuse([&app](const A& a, bool adding) {
        using R = articles::Refusal;
        const R r = articles::save(app.dm(), a, adding);
        if (r == R::None)
            return EntryRefusal {};
        return EntryRefusal { articles::refusalText(r),
            r == R::NoName                 ? QStringLiteral("商品名称")
                : r == R::BadPurchasePrice ? QStringLiteral("预设进价")
                : r == R::BadSalePrice     ? QStringLiteral("预设出价")
                                           : QStringLiteral("商品编号") };
    });
    app.inputMethods().registerFields({ m_number, m_name, m_model, m_unit, m_maker, m_note });
}
