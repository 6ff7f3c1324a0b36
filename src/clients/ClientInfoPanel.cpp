/*
 * Shows one client's fields read-only, laid out from a fixed table of rows. Each line-edit box is
 * keyed by its lower-cased column name, so fill takes a hash with lower-cased keys; the remark and
 * the two tick boxes are filled by name. The event filter highlights the focused box and selects
 * its text. Enter moves to the next box. When the panel is built with the phone tip, hovering over
 * a non-empty "Tel" or "Fax" box shows the number in a floating frame. fillFrom shows any read
 * error except a missing record, which leaves the shown values in place.
 */
#include "clients/ClientInfoPanel.h"

#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace k7::clients {

namespace {

// One entry of the panel: its caption label, its box and the column.
struct PanelEntry {
    // The number in the caption label's object name, "labCaption_N".
    int label;
    const char* caption;
    const char* column;
    int box;  // txtField index; -1 chkActive, -2 chkFact
};

// Row by row; a row of one entry is a wide box.
const std::vector<std::vector<PanelEntry>>& panelRows()
{
    // Each row holds one or two entries; an entry takes a label column and a box column, so a row
    // spans grid columns 0 to 3.
    static const std::vector<std::vector<PanelEntry>> rows = {
        {{17, "客户名称:", "Client_Name", 17}, {0, "客户代号:*", "Client_ID", 0}},
        {{1, "所属公司:", "Company_ID", 31}, {36, "客户集团:", "Client_Group", 22}},
        {{18, "注册地址:", "Add_Register", 18}},
        {{2, "经营地址:", "Add_Invoice", 2}},
        {{24, "邮政编码:", "PostCode", 3}, {23, "公司网站:", "Web", 1}},
        {{12, "法人代表:", "Corporation", 11}, {13, "电子邮件:", "Mail", 13}},
        {{14, "电话号码:", "Tel", 14}, {15, "传真号码:", "Fax", 12}},
        {{7, "公司帐号:", "Account_ID", 7}, {8, "开户名称:", "Account_Name", 8}},
        {{9, "开户银行:", "Bank_Name", 9}, {10, "营业执照:", "Business_Licence", 10}},
        {{26, "税务登记号:", "Tax_No", 5}, {25, "所属人员:*", "Create_User", 4}},
        {{3, "下次联系时间:", "Date1", 32}, {16, "是否有效:", "Is_Active", -1}},
        {{4, "客户级别:", "Client_Level", 25}, {6, "客户类型:", "Client_Type", 24}},
        {{20, "客户来源:", "Client_Source", 33}, {22, "所属行业:", "Client_Trade", 34}},
        {{19, "所属省份:", "Province_Name", 23}, {5, "所属城市:", "City_Name", 27}},
        {{21, "所属区域:", "Client_Area", 26}, {11, "客户性质:", "Client_Kind", 28}},
        {{29, "登记时间:", "Create_Date", 16}, {34, "事实客户:", "Fact", -2}},
        {{28, "开始联系时间:", "Date2", 15}, {27, "最后联系时间:", "Date3", 6}},
        {{30, "自定义项目1:", "Client_P1", 30}, {31, "自定义项目2:", "Client_P2", 29}},
        {{33, "自定义项目3:", "Client_P3", 20}, {32, "自定义项目4:", "Client_P4", 19}},
    };
    return rows;
}

} // namespace

ClientInfoPanel::ClientInfoPanel(bool phonePopup, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraClientInfo"));
    auto* g = new QGridLayout(this);
    int row = 0;
    for (const auto& entries : panelRows()) {
        int c = 0;
        for (const PanelEntry& e : entries) {
            auto* label = new QLabel(QString::fromUtf8(e.caption), this);
            label->setObjectName(QStringLiteral("labCaption_%1").arg(e.label));
            g->addWidget(label, row, c);
            if (e.box < 0) {
                auto* check = new QCheckBox(this);
                check->setObjectName(e.box == -1 ? QStringLiteral("chkActive") : QStringLiteral("chkFact"));
                // The caption without its last character, the colon: "是否有效:" becomes "是否有效".
                check->setAccessibleName(QString::fromUtf8(e.caption).chopped(1));
                // Shown, not changed.
                check->setAttribute(Qt::WA_TransparentForMouseEvents);
                check->setFocusPolicy(Qt::NoFocus);
                label->setBuddy(check);
                (e.box == -1 ? m_active : m_fact) = check;
                g->addWidget(check, row, c + 1);
            } else {
                QLineEdit* box = ui::labelledEdit(this, QStringLiteral("txtField_%1").arg(e.box), label);
                box->setReadOnly(true);
                box->installEventFilter(this);
                // Mouse tracking lets the filter get MouseMove without a pressed button, which the
                // phone tip needs.
                box->setMouseTracking(true);
                // Lower-cased, so "Client_Name" is looked up as "client_name" in fill.
                m_boxes.insert(QString::fromLatin1(e.column).toLower(), box);
                // A single entry's box spans columns 1 to 3.
                g->addWidget(box, row, c + 1, 1, entries.size() == 1 ? 3 : 1);
            }
            c += 2;
        }
        ++row;
    }
    auto* label = new QLabel(QStringLiteral("备注:"), this);
    label->setObjectName(QStringLiteral("labCaption_37"));
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("txtField_21"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setReadOnly(true);
    m_remark->installEventFilter(this);
    label->setBuddy(m_remark);
    g->addWidget(label, row, 0);
    g->addWidget(m_remark, row, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The remark row takes any spare height; columns 1 and 3 share the spare width.
    g->setRowStretch(row, 1);

    if (phonePopup) {
        m_tipFrame = new QFrame(this);
        m_tipFrame->setObjectName(QStringLiteral("fraTooltip"));
        m_tipFrame->setFrameShape(QFrame::Box);
        m_tipFrame->setAutoFillBackground(true);
        m_tip = new QLabel(m_tipFrame);
        m_tip->setObjectName(QStringLiteral("lblTip"));
        (new QVBoxLayout(m_tipFrame))->addWidget(m_tip);
        m_tipFrame->hide();
    }
}

// A key missing from the hash empties its box. "is_active" is ticked unless it is exactly "0", so
// a missing value ticks it, while "fact" is ticked only for "1".
void ClientInfoPanel::fill(const QHash<QString, QString>& info)
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(info.value(it.key()));
    m_ownerId = info.value(QStringLiteral("owner_id"));
    m_remark->setPlainText(info.value(QStringLiteral("remark")));
    m_active->setChecked(info.value(QStringLiteral("is_active")) != QLatin1String("0"));
    m_fact->setChecked(info.value(QStringLiteral("fact")) == QLatin1String("1"));
}

void ClientInfoPanel::clear()
{
    for (QLineEdit* b : std::as_const(m_boxes))
        b->clear();
    m_remark->clear();
    m_active->setChecked(false);
    m_fact->setChecked(false);
}

bool ClientInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            w->setStyleSheet(QStringLiteral("background-color: #c0c0ff;"));
            // Selected whole, ready to copy.
            if (box)
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        if (auto* w = qobject_cast<QWidget*>(watched))
            w->setStyleSheet(QString());
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (box && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            // Only line edits consume Enter; other watched widgets get the key.
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_tipFrame && box) {
            const bool phone = box == this->box(QStringLiteral("Tel")) || box == this->box(QStringLiteral("Fax"));
            if (phone && !box->text().isEmpty()) {
                m_tip->setText(box->text());
                m_tipFrame->adjustSize();
                // The frame is placed 12 right and 16 below the pointer, in the panel's
                // coordinates.
                const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                m_tipFrame->move(at + QPoint(12, 16));
                m_tipFrame->raise();
                m_tipFrame->show();
            } else {
                // Moving over any other box, or an empty phone box, hides the tip.
                m_tipFrame->hide();
            }
        }
        break;
    default:
        break;
    }
    // Apart from Enter, events always go on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void ClientInfoPanel::fillFrom(const Result<QHash<QString, QString>>& info)
{
    if (!info) {
        if (info.error().kind != StoreError::Kind::Missing)
            ui::critical(this, QStringLiteral("错误"), info.error().text);
        return;
    }
    fill(*info);
}

QWidget* ClientInfoPanel::scrolled()
{
    // The scroll area takes the panel as its widget and has no parent of its own; the caller
    // places it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrClientInfo"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(this);
    return scroll;
}

} // namespace k7::clients
