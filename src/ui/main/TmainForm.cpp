#include "TmainForm.h"
#include "app/app.h"
#include "auth/TLoginForm.h"
#include "ui/messages.h"
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

TmainForm::TmainForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TmainForm"));
    setWindowTitle(QStringLiteral("澄栎月嫂家政派工管理系统"));
    const struct {
        int width;
        const char* text;
    } panels[] = { { 400, "澄栎软件工作室  服务热线：400-000-0000" }, { 160, " 操作人员：" }, { 300, "本软件使用单位：" } };
    for (const auto& p : panels) {
        auto* l = new QLabel(QString::fromUtf8(p.text), this);
        l->setFixedWidth(p.width);
        l->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(l);
        m_panels.append(l);
    }
    m_panels[0]->setObjectName(QStringLiteral("vendorPanel"));
    m_panels[1]->setObjectName(QStringLiteral("operatorPanel"));
    m_panels[2]->setObjectName(QStringLiteral("organisationPanel"));
    resize(1024, 700);
}

void TmainForm::setOrganisation(const QString& name)
{
    setWindowTitle(QStringLiteral("澄栎月嫂家政派工管理系统5.0版     用户名称：") + name);
    m_panels[2]->setText(QStringLiteral(" 本软件使用单位：") + name);
}

void TmainForm::setOperatorPanel(const QString& name)
{
    m_panels[1]->setText(QStringLiteral(" 操作人员：") + name);
}

QLabel* TmainForm::statusPanel(int i) const
{
    return m_panels.value(i);
}

void TmainForm::layoutPageButtons()
{
}

bool TmainForm::exitProgram()
{
    if (!m_app.messages().question(QStringLiteral("您确定退出本系统吗？"), {}, this))
        return false;
    m_exiting = true;
    hide();
    m_app.loginForm()->close();
    return true;
}

void TmainForm::closeEvent(QCloseEvent* e)
{
    if (m_exiting || exitProgram())
        e->accept();
    else
        e->ignore();
}
