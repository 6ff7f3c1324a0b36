/*
 * Lets the user tick finance lines in a grid and returns the ticked ones as FinanceLine values. A
 * LinePickerSetup carries the select, the starting condition, the order, the columns and a
 * deferred source of filter fields. The dialog keeps a current condition that the filter replaces
 * before reloading. receivablePickerSetup fills a setup for receivable lines from a request, and
 * pickReceivableLines runs it. pickLineIds wraps any pick function and turns its lines into ids.
 */
#include "finance/LinePicker.h"

#include "dialogs/FilterDialog.h"
#include "dialogs/ListFeed.h"
#include "platform/grid/Grid.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "finance/FinanceLineRows.h"
#include "finance/data/ReceivableLines.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::receivables {

LinePicker::LinePicker(LinePickerSetup setup, QWidget* parent)
    : dialogs::PickerDialog(parent), m_setup(std::move(setup)), m_condition(m_setup.condition),
      m_list(new grid::Grid(this)), m_feed(new dialogs::ListFeed(m_list, this))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    m_list->setObjectName(QStringLiteral("vsgMain"));
    m_list->setAccessibleName(m_setup.caption);
    // A narrow unlabelled column is inserted first and fixed. It becomes the tick column at index
    // 0, which toggle and the ticked rows read.
    std::vector<grid::Column> columns = m_setup.columns;
    columns.insert(columns.begin(), textColumn("", "", 330));
    m_list->setColumns(std::move(columns));
    m_list->setFixedColumns(1);
    makeTickColumn(*m_list);
    m_list->setEditable(false);
    m_list->setSelectionMode(grid::Grid::Selection::Rows);
    m_list->setColumnsMovable(true);
    setTickList(m_list, 0);
    connect(m_list, &grid::Grid::rowDoubleClicked, this, &LinePicker::toggle);

    auto* filterButton = ui::namedButton(this, QStringLiteral("cmdFilter"), QStringLiteral("过滤"));
    connect(filterButton, &QPushButton::clicked, this, &LinePicker::filter);
    connect(okButton(), &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(filterButton);
    buttons->addWidget(okButton());
    buttons->addWidget(cancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(760, 420);
    // Loads the rows with the setup's own condition before the dialog is shown.
    reload();
}

LinePicker::~LinePicker() = default;

bool LinePicker::reload()
{
    // The added space keeps the select apart from the condition, and the order text brings its own
    // leading space. Frozen columns are applied only after a successful load.
    const bool ok = m_feed->load(SqlFragment(m_setup.select + QStringLiteral(" ")) + m_condition + m_setup.order, this);
    if (ok)
        m_list->setFrozenColumns(m_setup.frozenColumns);
    return ok;
}

void LinePicker::filter()
{
    // The filter dialog is made once and kept. Reopening it shows the last choice, and the filter
    // fields are fetched only on first use.
    if (!m_filter) {
        std::optional<core::FilterFieldTable> fields;
        if (m_setup.filterFields)
            fields = valueOrReport(m_setup.filterFields());
        m_filter = std::make_unique<dialogs::Filter>(this);
        m_filter->FilterField = fields;
        m_filter->OldFilter = m_setup.condition;
        m_filter->FilterName = m_setup.filterTitle;
        m_filter->LoadFilter();
    }
    m_filter->ShowFilter();
    if (m_filter->CancelFilter())
        return;
    // The filter builds on the request's condition, so it can only narrow it.
    m_condition = m_filter->FilterSQL();
    // An empty filter result falls back to the request's condition instead of an unconditioned
    // list.
    if (m_condition.isEmpty())
        m_condition = m_setup.condition;
    reload();
}

void LinePicker::toggle(int row)
{
    // Ignores rows outside the grid, such as a negative row index.
    if (row < 0 || row >= m_list->rowCount())
        return;
    m_list->setChecked(row, 0, !m_list->isChecked(row, 0));
}

QList<FinanceLine> LinePicker::answer() const
{
    QList<FinanceLine> lines;
    // Lines come in the order that tickedRows gives, each one read from its grid row.
    for (int r : tickedRows())
        lines.append(financeLineAt(*m_list, r));
    return lines;
}

LinePickerSetup receivablePickerSetup(const LinePickerRequest& request)
{
    LinePickerSetup s;
    s.caption = QStringLiteral("应收款查询");
    s.filterTitle = QStringLiteral("应收款信息查询");
    s.columns = {textColumn("ID", "", 900, true),
                 textColumn("Client_ID", "客户代号", 1050, true),
                 textColumn("Order_ID", "订单编号", 1350),
                 textColumn("Client_Name", "客户名称", 1815),
                 textColumn("Product_Name", "产品名称", 1620),
                 textColumn("Period", "广告周期", 2070),
                 textColumn("User_Name", "业务人员", 1125),
                 dateColumn("Deadline", "应收日期", 1110),
                 textColumn("Payment1", "付款项目", 1020),
                 moneyColumn("Cost_Total", "应收金额"),
                 moneyColumn("Cost_Balance", "已收金额"),
                 moneyColumn("Cost_Left", "未收金额"),
                 moneyColumn("Cost_Invoice", "已开票金额"),
                 dateColumn("Create_Date", "登记日期", 1065),
                 textColumn("Project_Code", "项目代号", 1200),
                 textColumn("Client_Code", "客户单号", 1230),
                 textColumn("Payment_Remark", "收款备注", 1800),
                 textColumn("Remark", "订单备注", 1800),
                 textColumn("Start_Date", "开始日期", 900, true),
                 textColumn("End_Date", "结束日期", 900, true),
                 textColumn("Audit_Flag", "审核", 540, true)};
    s.select = ReceivableLines::pickerSelect();
    s.condition = ReceivableLines::pickerCondition(request);
    // The leading space is needed because reload appends the order directly after the condition.
    s.order = QStringLiteral(" Order By O.Order_ID,v.ID");
    const qint64 party = request.partyId;
    // Captures only the party id. The store is built when the filter first asks for fields, from
    // the session current at that moment.
    s.filterFields = [party] {
        const ReceivableLines store(Session::current().db(), UserContext::fromSession(Session::current()));
        return store.pickerFilterFields(party);
    };
    return s;
}

std::optional<QList<FinanceLine>> pickReceivableLines(const LinePickerRequest& request, QWidget* parent)
{
    LinePicker picker(receivablePickerSetup(request), parent);
    // Returns whatever runPicker gives: the ticked lines, or empty when it gives no answer.
    return dialogs::runPicker(picker);
}

std::optional<std::vector<qint64>> pickLineIds(LinePickFunction pick, qint64 partyId,
                                               const std::vector<qint64>& taken, LineAmountRule rule,
                                               QWidget* parent)
{
    LinePickerRequest request;
    request.partyId = partyId;
    // Lines already taken go into the request by id, where the picker condition built from the
    // request can see them.
    for (qint64 id : taken)
        request.takenIds << id;
    request.rule = rule;
    const auto lines = pick(request, parent);
    // No answer passes through as nullopt. Otherwise the ids keep the order of the picked lines,
    // and an empty selection gives an empty vector.
    if (!lines)
        return std::nullopt;
    std::vector<qint64> ids;
    for (const FinanceLine& l : *lines)
        ids.push_back(l.id);
    return ids;
}

} // namespace k7::receivables
