/*
 * Lays out the keyword row from left to right: a caption, a box that takes the spare width, and
 * the query button, with small fixed margins.
 */
#include "dialogs/KeywordBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace k7::dialogs {

KeywordBar::KeywordBar(const QString& label, QWidget* parent)
    : QGroupBox(parent), m_box(new QLineEdit(this)), m_button(new QPushButton(QStringLiteral("查询"), this))
{
    setObjectName(QStringLiteral("fraLeft"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    auto* caption = new QLabel(label, this);
    m_box->setObjectName(QStringLiteral("txtKeyword"));
    caption->setBuddy(m_box);
    m_button->setObjectName(QStringLiteral("cmdQuery"));
    // Not auto-default, so Enter in the box does not press the button by default.
    m_button->setAutoDefault(false);
    row->addWidget(caption);
    row->addWidget(m_box, 1);
    row->addWidget(m_button);
}

} // namespace k7::dialogs
