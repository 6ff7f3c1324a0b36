/*
 * Shows the contact lists of one ContactSide in analysis windows, with a mail variant and a label
 * variant built on a shared base. The base sets row selection, a button row with a remove button,
 * and filter fields read from OutreachStore. Each variant defines its columns, query and order,
 * adds its own button where it has one, and calls openFrame last. Before reading the grid, both
 * variants fetch every remaining row through feed(), so sending or printing covers the whole list.
 * The mail list joins office addresses for the mail window; the label list handles Print by
 * writing label texts through an output run or by printing envelopes.
 */
#include "outreach/ContactListWindow.h"

#include "core/StoreCalls.h"
#include "dialogs/ListFeed.h"
#include "outreach/LabelOptionsDialog.h"
#include "outreach/MailOptionsWindow.h"
#include "output/OutputDialogs.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"
#include "platform/widgets/Widgets.h"

#include <QHBoxLayout>
#include <QPageLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace k7::outreach {

namespace {

// Widths are given in twips and converted for the grid; headers are always centered, while cells
// follow align.
grid::Column contactColumn(const QString& key, const QString& header, int twips,
                           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    grid::Column c;
    c.key = key;
    c.headers = {header};
    c.width = grid::twips(twips);
    c.alignment = align;
    c.headerAlignment = Qt::AlignCenter;
    return c;
}

// The side's key column is carried first in each list, hidden.
grid::Column hiddenKey(const ContactSide& side)
{
    grid::Column c = contactColumn(side.key, QString(), 1005);
    c.hidden = true;
    return c;
}

} // namespace

ContactListWindow::ContactListWindow(const QString& form, const ContactSide& side, const QString& filterTitle,
                                     QWidget* parent)
    : AnalysisWindow(form, parent), m_side(side)
{
    grid()->setSelectionMode(grid::Grid::Selection::Rows);
    setFilterFields(std::nullopt, filterTitle);
    auto* remove = ui::namedButton(this, QStringLiteral("cmdRemove"), QStringLiteral("移除"));
    connect(remove, &QPushButton::clicked, this, &ContactListWindow::removeSelected);
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(6, 4, 6, 6);
    m_buttons->addStretch(1);
    m_buttons->addWidget(remove);
    // This relies on the base window's layout being a QVBoxLayout; the button row goes below the
    // list.
    static_cast<QVBoxLayout*>(layout())->addLayout(m_buttons);
}

void ContactListWindow::addButton(QPushButton* button) { m_buttons->addWidget(button); }

void ContactListWindow::removeSelected()
{
    QList<int> rows = grid()->selectedRows();
    // Sorting is what makes the reverse walk go from the highest row number down; rows 2 and 5 are
    // removed as 5, then 2.
    std::sort(rows.begin(), rows.end());
    // From the last selected row up, so the numbers still to go stay valid.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        grid()->removeRow(*it);
}

QString ContactListWindow::cell(int row, const QString& key) const
{
    const QVariant v = grid()->value(row, key);
    // Null cells read as empty text, so a missing value gives "".
    return v.isNull() ? QString() : v.toString();
}

std::optional<core::FilterFieldTable> ContactListWindow::filterFields() const
{
    // The fields are read anew on each call from the current session; a failed read is reported
    // and leaves the window without filter fields.
    auto fields = OutreachStore(Session::current().db(), UserContext::fromSession(Session::current()), m_side)
                      .filterFields();
    if (!fields) {
        // const_cast is used only to give the report a parent widget from this const method.
        core::ReportReadError(const_cast<ContactListWindow*>(this), fields.error());
        return std::nullopt;
    }
    return *fields;
}

// ---- mail lists

MailListWindow::MailListWindow(const ContactSide& side, QWidget* parent)
    : ContactListWindow(side.mailForm, side, QStringLiteral("邮件群发查询"), parent)
{
    grid::Column flag = contactColumn(QStringLiteral("Flag"), QStringLiteral("主联系人"), 900, Qt::AlignCenter);
    flag.type = grid::DataType::Boolean;
    setListColumns({hiddenKey(side), contactColumn(QStringLiteral("Linkman"), QStringLiteral("姓名"), 1005),
                    contactColumn(QStringLiteral("Sex"), QStringLiteral("性别"), 900),
                    contactColumn(side.name, QStringLiteral("公司名称"), 3000),
                    contactColumn(QStringLiteral("Dept"), QStringLiteral("部门"), 1500),
                    contactColumn(QStringLiteral("Title"), QStringLiteral("职务"), 900), flag,
                    contactColumn(QStringLiteral("Mail_Office"), QStringLiteral("公司邮件"), 1995),
                    contactColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 1995)});
    // openFrame comes last, after the columns, query, order and send button are in place.
    setQuery(mailSelect(side), mailCondition(side));
    setOrderBy(mailOrder(side));
    setOrder(side.key);
    auto* sendButton = ui::namedButton(this, QStringLiteral("cmdSend"), QStringLiteral("发送"));
    connect(sendButton, &QPushButton::clicked, this, &MailListWindow::send);
    addButton(sendButton);
    openFrame();
}

QString MailListWindow::recipients()
{
    // Loads every row the query yields, not only those fetched so far, so the whole list is
    // addressed.
    feed()->fetchAll();
    QStringList to;
    for (int r = 0; r < grid()->rowCount(); ++r)
        to << cell(r, QStringLiteral("Mail_Office"));
    return to.join(QLatin1Char(','));
}

void MailListWindow::send()
{
    // An empty list opens no mail window.
    if (grid()->rowCount() == 0)
        return;
    MailOptionsWindow::open(recipients());
}

void MailListWindow::runCommand(core::ToolbarKey key)
{
    // The mail lists print nothing.
    if (key != core::ToolbarKey::Print)
        ContactListWindow::runCommand(key);
}

// ---- label lists

LabelListWindow::LabelListWindow(const ContactSide& side, QWidget* parent)
    : ContactListWindow(side.labelForm, side, side.labelFilterTitle, parent)
{
    setListColumns({hiddenKey(side), contactColumn(QStringLiteral("Postcode"), QStringLiteral("邮政编码"), 1005, Qt::AlignCenter),
                    contactColumn(QStringLiteral("Add_Invoice"), QStringLiteral("经营地址"), 4995),
                    contactColumn(side.name, QStringLiteral("公司名称"), 4995),
                    contactColumn(QStringLiteral("Linkman"), QStringLiteral("收件人"), 900),
                    contactColumn(QStringLiteral("Title"), QStringLiteral("称谓"), 900)});
    setQuery(labelSelect(side), labelCondition(side));
    setOrderBy(labelOrder(side));
    setOrder(side.key);
    openFrame();
}

std::vector<LabelRow> LabelListWindow::labelRows()
{
    feed()->fetchAll();
    std::vector<LabelRow> rows;
    rows.reserve(size_t(grid()->rowCount()));
    for (int r = 0; r < grid()->rowCount(); ++r)
        rows.push_back({cell(r, QStringLiteral("Postcode")), cell(r, QStringLiteral("Add_Invoice")),
                        cell(r, side().name), cell(r, QStringLiteral("Linkman")), cell(r, QStringLiteral("Title"))});
    return rows;
}

void LabelListWindow::printLabels()
{
    // An empty list asks nothing and reads no sender.
    if (grid()->rowCount() == 0)
        return;
    // The stored sender seeds the dialog, and the dialog's edited sender is the one that gets
    // printed.
    auto sender = OutreachStore(Session::current().db(), UserContext::fromSession(Session::current()), side()).sender();
    if (!sender) {
        core::ReportReadError(this, sender.error());
        return;
    }
    LabelOptionsDialog dialog(*sender, this);
    // false from the runner means the dialog was not accepted, and nothing is output.
    if (!LabelOptionsDialog::runner()(dialog))
        return;
    outputLabels(dialog.choice(), dialog.sender());
}

void LabelListWindow::outputLabels(LabelOutput choice, const Sender& sender)
{
    // The rows are read after the dialog, with every row fetched; an empty list outputs nothing.
    const std::vector<LabelRow> rows = labelRows();
    if (rows.empty())
        return;
    // labelAction decides from whether this is the vendor side and from the chosen output.
    switch (labelAction(side().vendor, choice)) {
    case LabelAction::Nothing: return;
    case LabelAction::NoA3Layout:
        ui::information(this, caption(), QStringLiteral("没有A3信封的打印格式,未输出任何内容。"));
        return;
    case LabelAction::WriteList: {
        QStringList labels;
        labels.reserve(qsizetype(rows.size()));
        for (const LabelRow& r : rows)
            labels << labelText(r, sender);
        LabelWriter writer;
        // Each label's text is passed as one key of the run.
        output::RunWithProgress(writer, labels, {}, caption(), QStringLiteral("PostLable"));
        return;
    }
    case LabelAction::PrintEnvelopes: {
        // The busy cursor lasts for the print call, and a failed print shows the printer's error
        // text.
        ui::BusyCursor busy;
        QString error;
        const bool printed = ui::printer().print(
            caption(), envelopeLayout(), [&](QPagedPaintDevice& device) { return paintEnvelopes(device, rows, sender); },
            &error);
        if (!printed)
            ui::critical(this, caption(), error);
        return;
    }
    }
}

void LabelListWindow::runCommand(core::ToolbarKey key)
{
    if (key == core::ToolbarKey::Print)
        printLabels();
    else
        ContactListWindow::runCommand(key);
}

} // namespace k7::outreach
