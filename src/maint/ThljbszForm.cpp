#include "ThljbszForm.h"
#include "app/app.h"
#include "ui/fields.h"
#include <QLineEdit>

ThljbszForm::ThljbszForm(App& app)
    : RecordEditorWindow(app.messages(), app.modal())
    , m_name(new QLineEdit(this))
    , m_careFee(new MoneyField(this))
    , m_managementFee(new MoneyField(this))
    , m_note(new QLineEdit(this))
{
    using C = systemsettings::CareCategory;
    setObjectName(QStringLiteral("ThljbszForm"));
    setWindowTitle(QStringLiteral("护理类别设置"));
    m_name->setObjectName(QStringLiteral("name"));
    m_careFee->setObjectName(QStringLiteral("careFee"));
    m_managementFee->setObjectName(QStringLiteral("managementFee"));
    m_note->setObjectName(QStringLiteral("note"));
    m_careFee->setRange(0, 99999999.99);
    m_managementFee->setRange(0, 99999999.99);
    frame().layOut(
        { { { QStringLiteral("护理类别："), m_name }, { QStringLiteral("日护理费："), m_careFee },
              { QStringLiteral("日管理费："), m_managementFee }, { QStringLiteral("说明："), m_note } },
            QSize(340, 200) });
    frame()
        .fields()
        .text(m_name, QStringLiteral("护理类别"), &C::name)
        .money(m_careFee, QStringLiteral("日护理费"), &C::careFee)
        .money(m_managementFee, QStringLiteral("日管理费"), &C::managementFee)
        .text(m_note, QStringLiteral("说明"), &C::note);
    frame().setMessageKinds(Messages::Error, Messages::Error);
    // The name is the key: typed for a new category, fixed once created.
    frame().setPrepare([this](bool adding) {
        m_name->setEnabled(adding);
        return true;
    });
    frame().setSaveOrRefuse([&app](const C& c, bool adding) {
        using R = systemsettings::Refusal;
        const R r = systemsettings::saveCareCategory(app.dm(), c, adding);
        if (r == R::None)
            return EntryRefusal {};
        return EntryRefusal { systemsettings::refusalText(r),
            r == R::BadCareFee             ? QStringLiteral("日护理费")
                : r == R::BadManagementFee ? QStringLiteral("日管理费")
                                           : QStringLiteral("护理类别") };
    });
    app.inputMethods().registerFields({ m_name, m_note });
}
