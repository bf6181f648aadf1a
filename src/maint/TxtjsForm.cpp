/*
 * Builds a fixed-size dialog with a heading, the program's introduction in a scrolling text and a
 * close button. The constructor makes all of the content; openFromMain only hands the finished
 * dialog to the application's modal runner, so showing it changes no state here.
 */
#include "TxtjsForm.h"
#include "app/app.h"
#include "maint_window.h"
#include "ui/modal.h"
#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TxtjsForm::TxtjsForm(App& app)
    : m_app(app)
    , m_text(
          maintwindow::note(QStringLiteral("\n    "
                                           "澄栎月嫂家政派工管理系统是专门为家政行业开发的一款集客户管理、护"
                                           "工管理、客户签约、上门服务、续交费用、"
                                           "客户结算、支付工资、领取工资、库存管理等功能为一体的管理软件。软"
                                           "件界面设计简洁美观，其人性化的软件流程，"
                                           "使普通用户不需培训也能很快掌握软件操作使用方法，上手极易。软件广"
                                           "泛适用于月嫂、家政、护工、育婴师等多个行业"
                                           "场合，是您进行信息化管理、提高工作效率和顾客满意度的强大工具。"),
              this))
{
    setObjectName(QStringLiteral("TxtjsForm"));
    setWindowTitle(QStringLiteral("软件简介"));
    m_text->setObjectName(QStringLiteral("introduction"));
    // The bar stays visible even when the text fits, so the width left for the lines does not
    // change with the length of the text.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->addWidget(maintwindow::heading(QStringLiteral("月嫂家政派工系统介绍"), this));
    // Stretch 1 gives the text the height that the heading and the button row leave free.
    v->addWidget(m_text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    v->addLayout(row);
    setFixedSize(460, 320);
}

void TxtjsForm::openFromMain()
{
    m_app.modal().run(*this);
}
