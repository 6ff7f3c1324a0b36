#include "orders/OrderEditor.h"
#include "platform/widgets/DateEdit.h"

#include "core/Hooks.h"
#include "core/PickCatalogue.h"
#include "core/PurchaseHooks.h"
#include "core/RowScopes.h"
#include "core/WindowRegisters.h"
#include "output/OutputDialogs.h"
#include "lists/ListHooks.h"
#include "orders/data/OrderFields.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "rates/PricedLineGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

using k7::Money;
using k7::SqlFragment;
namespace grid = k7::grid;
namespace ui = k7::ui;

namespace {

const QColor kComputed(0xFF, 0xFF, 0xC0);
const QColor kSlot(0xC0, 0xC0, 0xFF);
const QColor kPackage(0xFF, 0xE0, 0xC0);
const QColor kCopy(192, 255, 255);

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QDate dateOf(const QString& t) { return QDate::fromString(t, QStringLiteral("yyyyMMdd")); }

// Names in the header's entry order; index = the field's number.
const char* const kCaptions[24] = {"订单编号:*", "排期组号:", "广告客户:*", "广告产品:*", "投放地区:*", "业务人员:",
                                   "购买人员:", "合同编号:", "合同备注:", "创意佣金:", "媒介佣金:", "广告税金:",
                                   "项目编号:", "补点单位:", "注意事项:", "订位说明:", "收款说明:", "合同金额:",
                                   "折让金额:", "订单总金额:", "客户单号:", "总收视点:", "播出次数:", "报出说明:"};

QString bare(const char* caption)
{
    QString t = QString::fromUtf8(caption);
    t.remove(QLatin1Char(':'));
    t.remove(QLatin1Char('*'));
    return t;
}

// The price switches win over the media type's settings, net prices and
// production fees included.
void hidePriceSides(k7::rates::LineLayout& layout, const k7::rates::PriceSwitches& switches)
{
    k7::rates::applySwitches(layout, switches);
    for (auto& c : layout.columns)
        if (c.side != k7::rates::PriceSide::None && !switches.shows(c.side)) c.hidden = true;
}

class Suppress {
public:
    explicit Suppress(int& n) : m_n(n) { ++m_n; }
    ~Suppress() { --m_n; }
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;

private:
    int& m_n;
};

} // namespace

std::function<void(OrderEditor&)>& OrderEditor::scheduleHook()
{
    static std::function<void(OrderEditor&)> hook;
    return hook;
}

std::function<void(OrderDocument&)>& OrderEditor::totalsHook()
{
    static std::function<void(OrderDocument&)> hook;
    return hook;
}

OrderEditor::Picker& OrderEditor::picker()
{
    static Picker p = [](const QString& caption, const SqlFragment& query, bool multiple, QWidget* parent) {
        return k7::dialogs::ShowAutoComplete(caption, query, QString(), multiple ? 1 : 0, parent);
    };
    return p;
}

OrderEditor::OrderEditor(const OrderOpen& open, QWidget* parent)
    : k7::core::DocumentWindow(k7::core::documents::kOrder, parent),
      m_db(k7::Session::current().db()),
      m_store(m_db, k7::UserContext::fromSession(k7::Session::current())),
      m_open(open)
{
    setObjectName(QStringLiteral("frmOrder"));
    setAttribute(Qt::WA_DeleteOnClose);
    const k7::Session& s = k7::Session::current();
    m_flow = {s.intFlowPayment, s.intFlowBooking, s.intFlowDaypart};
    m_edit.changeClient = s.blnCostChangeClient;
    m_edit.changeVendor = s.blnCostChangeVendor;
    m_edit.flowDaypart = s.intFlowDaypart;

    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    auto* general = new QWidget;
    auto* schedule = new QWidget;
    m_tabs->addTab(general, QStringLiteral("常规"));
    m_tabs->addTab(schedule, QStringLiteral("广告排期"));
    outer->addWidget(m_tabs, 1);
    buildHeader(general);
    buildLines(schedule);
    // The totals and the plan's amounts add up the client prices: without
    // those the user sees neither.
    if (!s.blnCostShowClient) {
        for (int i : {17, 18, 19}) k7::ui::hideField(m_txt[size_t(i)]);
        m_payments->setColumnHidden(m_payments->columnByKey(QStringLiteral("Cost")), true);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("保存"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("关闭"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeChild(); });
    resize(1000, 680);

    {
        Suppress quiet(m_suppress);
        initOrderForm();
        if (!open.orderId.isEmpty()) m_loaded = loadOrder(open.orderId);
    }
    setDocumentKey(m_doc.isNew() ? QString() : m_doc.header.orderId, m_open.mode);
    setDocumentReadOnly(m_open.readOnly || (!m_doc.isNew() && (m_doc.header.locked || !m_doc.header.isActive)));
    m_edit.readOnly = isDocumentReadOnly();
    if (isDocumentReadOnly()) lockOrderForm();
    initToolbarForProgram(QStringLiteral("Order"),
                          isDocumentReadOnly() ? QStringLiteral("000000000010")
                                     : (m_doc.isNew() ? QStringLiteral("000100000000") : QStringLiteral("000100000010")));
    // Without the Change right nothing can be saved, so nothing may be typed either.
    if (!isDocumentReadOnly() && rights().left(1) != QLatin1String("1")) {
        setDocumentReadOnly(true);
        m_edit.readOnly = true;
        lockOrderForm();
    }
    setCaption();
    if (scheduleHook()) scheduleHook()(*this);
}

OrderEditor::~OrderEditor() = default;

bool OrderEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int field = box ? int(std::find(m_txt.begin(), m_txt.end(), box) - m_txt.begin()) : -1;
    if (field < 0 || field >= int(m_txt.size())) return k7::core::ChildWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && (field == 9 || field == 10 || field == 11 || field == 18)) {
        // Typed without group separators; what it held is kept to compare on leaving.
        Suppress quiet(m_suppress);
        const Money value = Money::fromString(box->text());
        box->setText(value.isZero() && box->text().isEmpty() ? QString() : value.toPlain(field == 18 ? 2 : 3));
        m_remembered[field] = box->text();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            const int button = field == 2 ? 0 : field == 3 ? 1 : field == 5 ? 3 : field == 6 ? 4 : field == 13 ? 5 : -1;
            if (button >= 0 && m_cmdHelp[size_t(button)]->isEnabled()) m_cmdHelp[size_t(button)]->click();
            return true;
        }
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !isDocumentReadOnly() &&
            (field == 5 || field == 6 || field == 13)) {
            OrderHeader& h = m_doc.header;
            if (field == 5) h.ae.clear(), h.aeName.clear();
            if (field == 6) h.buyer.clear(), h.buyerName.clear();
            if (field == 13) h.vendorId = 0, h.vendorName.clear();
            {
                Suppress quiet(m_suppress);
                box->clear();
            }
            setModified();
            return true;
        }
    }
    return k7::core::ChildWindow::eventFilter(watched, event);
}

void OrderEditor::buildHeader(QWidget* page)
{
    auto* pageLayout = new QGridLayout(page);
    auto* form = new QGridLayout;
    pageLayout->addLayout(form, 0, 0);
    m_txt.assign(24, nullptr);
    for (int i = 0; i < 24; ++i) {
        if (i == 14 || i == 15) continue;
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("txtField_%1").arg(i));
        box->setAccessibleName(bare(kCaptions[i]));
        m_txt[size_t(i)] = box;
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 17, 19, 21, 22}) m_txt[size_t(i)]->setReadOnly(true);
    for (int i : {9, 10, 11, 17, 18, 19, 21, 22}) m_txt[size_t(i)]->setAlignment(Qt::AlignRight);
    for (int i : {17, 19, 21, 22}) {
        QPalette p = m_txt[size_t(i)]->palette();
        p.setColor(QPalette::Base, kComputed);
        m_txt[size_t(i)]->setPalette(p);
    }
    m_txt[7]->setMaxLength(50);
    m_txt[12]->setMaxLength(30);
    m_txt[20]->setMaxLength(50);
    m_txt[16]->setMaxLength(250);
    for (int i : {9, 10, 11}) m_txt[size_t(i)]->setMaxLength(6);
    m_remark = new QPlainTextEdit(page);
    m_remark->setObjectName(QStringLiteral("txtField_14"));
    m_remark->setAccessibleName(QStringLiteral("注意事项"));
    m_orderRemark = new QPlainTextEdit(page);
    m_orderRemark->setObjectName(QStringLiteral("txtField_15"));
    m_orderRemark->setAccessibleName(QStringLiteral("订位说明"));
    for (auto* r : {m_remark, m_orderRemark}) r->setMaximumHeight(60);

    const auto comboBox = [page](int index) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("cboField_%1").arg(index));
        return c;
    };
    m_mediaTypeBox = comboBox(0);
    m_orderClassBox = comboBox(1);
    m_salesTypeBox = comboBox(2);
    m_systemMediaTypeBox = comboBox(3);
    m_mediaTypeBox->setAccessibleName(QStringLiteral("媒体类型"));
    m_orderClassBox->setAccessibleName(QStringLiteral("订单类别"));
    m_salesTypeBox->setAccessibleName(QStringLiteral("销售类型"));
    m_systemMediaTypeBox->setAccessibleName(QStringLiteral("系统媒体类型"));
    m_systemMediaTypeBox->hide();

    const char* dateNames[8] = {"广告周期开始", "广告周期结束", "合同已签日期", "合同递出日期", "合同收到日期",
                                "付款截止", "下单截止", "串带截止"};
    m_dtp.clear();
    m_dtpSet.assign(8, nullptr);
    for (int i = 0; i < 8; ++i) {
        auto* d = new k7::ui::DateEdit(page);
        d->setObjectName(QStringLiteral("dtpDate_%1").arg(i));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setAccessibleName(QString::fromUtf8(dateNames[i]));
        m_dtp.push_back(d);
        if (i >= 5) {
            auto* set = new QCheckBox(page);
            set->setObjectName(QStringLiteral("dtpDate_%1_set").arg(i));
            set->setAccessibleName(QString::fromUtf8(dateNames[i]));
            m_dtpSet[size_t(i)] = set;
            connect(set, &QCheckBox::toggled, this, [this, d](bool on) {
                d->setEnabled(on && !isDocumentReadOnly());
                setModified();
            });
        }
    }
    // A contract mark with the date it pairs with.
    const auto contractFlag = [&](int index, const QString& caption, QDateEdit* paired) {
        auto* c = new QCheckBox(page);
        c->setObjectName(QStringLiteral("chkFlag_%1").arg(index));
        c->setAccessibleName(caption);
        connect(c, &QCheckBox::toggled, this, [this, paired](bool on) {
            paired->setEnabled(on && !isDocumentReadOnly());
            setModified();
        });
        return c;
    };
    m_contractSentBox = contractFlag(0, QStringLiteral("合同递出"), m_dtp[3]);
    m_contractReceivedBox = contractFlag(1, QStringLiteral("合同收到"), m_dtp[4]);
    m_contractSignedBox = contractFlag(2, QStringLiteral("合同已签"), m_dtp[2]);
    m_taxAdBox = new QCheckBox(QStringLiteral("创意、媒介佣金"), page);
    m_taxMediaBox = new QCheckBox(QStringLiteral("媒介"), page);
    m_taxAdBox->setObjectName(QStringLiteral("chkTax_0"));
    m_taxMediaBox->setObjectName(QStringLiteral("chkTax_1"));
    for (QCheckBox* box : {m_taxAdBox, m_taxMediaBox})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (m_suppress) return;
            setModified();
            readHeader();
            if (totalsHook()) totalsHook()(m_doc);
            showTotals();
        });

    m_cmdHelp.clear();
    const int helpFor[6] = {2, 3, 4, 5, 6, 13};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QStringLiteral("..."), page);
        b->setObjectName(QStringLiteral("cmdHelp_%1").arg(i));
        b->setAccessibleName(bare(kCaptions[helpFor[i]]) + QStringLiteral("查询"));
        b->setFixedWidth(28);
        m_cmdHelp.push_back(b);
    }
    connect(m_cmdHelp[0], &QPushButton::clicked, this, &OrderEditor::pickClient);
    connect(m_cmdHelp[1], &QPushButton::clicked, this, &OrderEditor::pickProduct);
    connect(m_cmdHelp[2], &QPushButton::clicked, this, &OrderEditor::pickMarket);
    connect(m_cmdHelp[3], &QPushButton::clicked, this, [this] { pickUser(5); });
    connect(m_cmdHelp[4], &QPushButton::clicked, this, [this] { pickUser(6); });
    connect(m_cmdHelp[5], &QPushButton::clicked, this, &OrderEditor::pickVendor);

    // Rows of the header page.
    auto label = [page](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, page);
        l->setBuddy(buddy);
        return l;
    };
    auto withButton = [page](QWidget* box, QWidget* button) {
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        if (button) h->addWidget(button);
        return w;
    };
    auto field = [&](int row, int col, int i, QWidget* button = nullptr, const QString& suffix = {}) {
        form->addWidget(label(QString::fromUtf8(kCaptions[i]), m_txt[size_t(i)]), row, col * 2);
        QWidget* w = withButton(m_txt[size_t(i)], button);
        if (!suffix.isEmpty()) static_cast<QHBoxLayout*>(w->layout())->addWidget(new QLabel(suffix, page));
        form->addWidget(w, row, col * 2 + 1);
    };
    auto other = [&](int row, int col, const QString& caption, QWidget* control, QWidget* extra = nullptr) {
        form->addWidget(label(caption, control), row, col * 2);
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        if (extra) h->addWidget(extra);
        h->addWidget(control, 1);
        form->addWidget(w, row, col * 2 + 1);
    };
    field(0, 0, 0);
    {
        form->addWidget(label(QStringLiteral("广告周期:*"), m_dtp[0]), 0, 2);
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_dtp[0]);
        h->addWidget(new QLabel(QStringLiteral("-"), page));
        h->addWidget(m_dtp[1]);
        form->addWidget(w, 0, 3);
    }
    field(1, 0, 2, m_cmdHelp[0]);
    field(1, 1, 3, m_cmdHelp[1]);
    field(2, 0, 4, m_cmdHelp[2]);
    other(2, 1, QStringLiteral("媒体类型:*"), m_mediaTypeBox);
    other(3, 0, QStringLiteral("订单类别:"), m_orderClassBox);
    other(3, 1, QStringLiteral("销售类型:"), m_salesTypeBox);
    field(3, 2, 1);
    field(4, 0, 5, m_cmdHelp[3]);
    field(4, 1, 6, m_cmdHelp[4]);
    other(5, 0, QStringLiteral("付款截止:"), m_dtp[5], m_dtpSet[5]);
    other(5, 1, QStringLiteral("下单截止:"), m_dtp[6], m_dtpSet[6]);
    other(6, 0, QStringLiteral("串带截止:"), m_dtp[7], m_dtpSet[7]);
    field(6, 1, 12);
    field(7, 0, 9, nullptr, QStringLiteral("%"));
    field(7, 1, 10, nullptr, QStringLiteral("%"));
    form->addWidget(new QLabel(QStringLiteral("税金包含:"), page), 7, 4);
    {
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_taxAdBox);
        h->addWidget(m_taxMediaBox);
        form->addWidget(w, 7, 5);
    }
    field(8, 0, 11, nullptr, QStringLiteral("%"));
    field(8, 1, 22);
    field(8, 2, 21);
    field(9, 0, 19);
    field(9, 1, 18);
    field(9, 2, 17);
    field(10, 0, 20);
    field(10, 1, 13, m_cmdHelp[5]);
    field(11, 0, 7);
    other(11, 1, QStringLiteral("合同已签:"), m_dtp[2], m_contractSignedBox);
    other(12, 0, QStringLiteral("合同递出:"), m_dtp[3], m_contractSentBox);
    other(12, 1, QStringLiteral("合同收到:"), m_dtp[4], m_contractReceivedBox);
    field(12, 2, 16);
    form->addWidget(label(QStringLiteral("注意事项:"), m_remark), 13, 0);
    form->addWidget(m_remark, 13, 1, 1, 5);
    form->addWidget(label(QStringLiteral("订位说明:"), m_orderRemark), 14, 0);
    form->addWidget(m_orderRemark, 14, 1, 1, 5);
    for (int hiddenField : {8, 23}) m_txt[size_t(hiddenField)]->hide();

    buildVersionsAndPlan(page, pageLayout);

    // Handlers.
    auto* behaviour = new k7::ui::FieldBehaviour(this);
    for (int i = 0; i < 24; ++i) {
        if (!m_txt[size_t(i)]) continue;
        connect(m_txt[size_t(i)], &QLineEdit::textEdited, this, [this] { setModified(); });
        m_txt[size_t(i)]->installEventFilter(this);
        // Grey and light-yellow boxes keep their colour.
        if (i != 0 && i != 1 && i != 17 && i != 19 && i != 21 && i != 22) m_txt[size_t(i)]->installEventFilter(behaviour);
    }
    for (auto* r : {m_remark, m_orderRemark})
        connect(r, &QPlainTextEdit::textChanged, this, [this] { setModified(); });
    connect(m_txt[9], &QLineEdit::editingFinished, this, [this] { percentLeft(9); });
    connect(m_txt[10], &QLineEdit::editingFinished, this, [this] { percentLeft(10); });
    connect(m_txt[11], &QLineEdit::editingFinished, this, [this] { percentLeft(11); });
    connect(m_txt[18], &QLineEdit::editingFinished, this, &OrderEditor::discountLeft);
    connect(m_mediaTypeBox, QOverload<int>::of(&QComboBox::activated), this, &OrderEditor::mediaTypeChosen);
    connect(m_orderClassBox, QOverload<int>::of(&QComboBox::activated), this, [this] { setModified(); });
    connect(m_salesTypeBox, QOverload<int>::of(&QComboBox::activated), this, [this] { setModified(); });
    for (int i = 0; i < 2; ++i) {
        connect(m_dtp[size_t(i)], &QDateEdit::dateChanged, this, [this] { setModified(); });
        connect(m_dtp[size_t(i)], &QDateEdit::editingFinished, this, [this, i] { periodLeft(i); });
    }
    for (int i = 2; i < 8; ++i)
        connect(m_dtp[size_t(i)], &QDateEdit::dateChanged, this, [this] { setModified(); });
}

grid::Grid* OrderEditor::addGridBox(QWidget* page, const QString& caption, const QString& boxName,
                                    const QString& gridName, QGroupBox*& box, QVBoxLayout*& layout)
{
    box = new QGroupBox(caption, page);
    box->setObjectName(boxName);
    layout = new QVBoxLayout(box);
    auto* g = new grid::Grid(box);
    g->setObjectName(gridName);
    g->setAccessibleName(caption);
    g->setFixedColumns(1);
    return g;
}

void OrderEditor::buildVersionsAndPlan(QWidget* page, QGridLayout* pageLayout)
{
    auto* right = new QVBoxLayout;
    pageLayout->addLayout(right, 0, 1);
    pageLayout->setColumnStretch(0, 3);
    pageLayout->setColumnStretch(1, 2);

    QGroupBox* fraMaterial = nullptr;
    QVBoxLayout* vm = nullptr;
    m_versions = addGridBox(page, QStringLiteral("广告版本"), QStringLiteral("fraMaterial"), QStringLiteral("vsgMaterial"),
                            fraMaterial, vm);
    m_versions->setColumns({
        {.key = "", .headers = {""}, .width = grid::twips(300)},
        {.key = "Type_Code", .headers = {""}, .width = grid::twips(900), .hidden = true},
        {.key = "Material_ID", .headers = {""}, .width = grid::twips(900), .hidden = true},
        {.key = "Version", .headers = {"代号"}, .width = grid::twips(525), .editor = grid::Editor::Combo,
         .comboList = "|A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z"},
        {.key = "Material_Name", .headers = {"版本名称"}, .width = grid::twips(1605), .editable = false},
        {.key = "Length", .headers = {"规格"}, .width = grid::twips(645), .editable = false},
        {.key = "Length_Name", .headers = {"规格名称"}, .width = grid::twips(1155), .editable = false},
        {.key = "Length_Remark", .headers = {"规格描述"}, .width = grid::twips(1155), .editable = false},
        {.key = "New_Flag", .headers = {"新版"}, .width = grid::twips(465), .type = k7::grid::DataType::Boolean,
         .alignment = Qt::AlignCenter},
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(1680)},
    });
    m_versions->setEditable(true);
    // A letter that lines use stays as it is.
    m_versions->setEditGuard([this](int row, int c) {
        if (isDocumentReadOnly()) return false;
        const QString key = m_versions->columnKey(c);
        if (key.compare("Version", Qt::CaseInsensitive) != 0) return true;
        const QString letter = m_versions->text(row, c).trimmed().toUpper();
        if (letter.isEmpty()) return true;
        for (const OrderLine& l : m_doc.lines)
            if (l.version.toUpper() == letter) return false;
        return true;
    });
    connect(m_versions, &grid::Grid::cellChanged, this, [this](int row, int c) {
        if (m_suppress || row < 0 || row >= int(m_doc.versions.size())) return;
        OrderVersion& v = m_doc.versions[size_t(row)];
        const QString key = m_versions->columnKey(c);
        if (key == "Version") {
            v.version = m_versions->text(row, c).trimmed().toUpper();
            Suppress quiet(m_suppress);
            m_versions->setValue(row, c, v.version);
        } else if (key == "New_Flag") {
            v.newFlag = m_versions->isChecked(row, c);
        } else if (key == "Remark") {
            v.remark = m_versions->text(row, c);
        }
        m_doc.changes.versions = true;
        setModified();
        rebuildVersionList();
    });
    vm->addWidget(m_versions);
    auto* vb = new QHBoxLayout;
    vb->addStretch(1);
    const auto button = [](const QString& caption, const QString& name, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    };
    m_pickVersionsButton = button(QStringLiteral("选择版本"), QStringLiteral("cmdMaterial_0"), fraMaterial);
    m_removeVersionButton = button(QStringLiteral("删除版本"), QStringLiteral("cmdMaterial_1"), fraMaterial);
    m_newMaterialButton = button(QStringLiteral("新建版本"), QStringLiteral("cmdMaterial_2"), fraMaterial);
    for (QPushButton* b : {m_newMaterialButton, m_pickVersionsButton, m_removeVersionButton}) vb->addWidget(b);
    vm->addLayout(vb);
    connect(m_pickVersionsButton, &QPushButton::clicked, this, &OrderEditor::pickVersions);
    connect(m_removeVersionButton, &QPushButton::clicked, this, &OrderEditor::removeVersion);
    connect(m_newMaterialButton, &QPushButton::clicked, this, &OrderEditor::newMaterial);
    m_newMaterialButton->setVisible(k7::core::GetProgramRights(QStringLiteral("Material"), this).left(1) == QLatin1String("1"));
    right->addWidget(fraMaterial, 1);

    QGroupBox* fraPayment = nullptr;
    QVBoxLayout* pm = nullptr;
    m_payments = addGridBox(page, QStringLiteral("付款信息"), QStringLiteral("fraPayment"), QStringLiteral("vsgPayment"),
                            fraPayment, pm);
    m_payments->setColumns({
        {.key = "", .headers = {""}, .width = grid::twips(300)},
        {.key = "ID", .headers = {""}, .width = grid::twips(900), .hidden = true},
        {.key = "Deadline", .headers = {"付款日期"}, .width = grid::twips(1215), .type = k7::grid::DataType::Date, .format = "####-##-##",
         .editor = grid::Editor::Date},
        {.key = "Payment1", .headers = {"付款项目"}, .width = grid::twips(1905), .editor = grid::Editor::Button},
        {.key = "Payment2", .headers = {"付款明细"}, .width = grid::twips(1800), .hidden = true},
        {.key = "Cost", .headers = {"付款金额"}, .width = grid::twips(1425), .type = k7::grid::DataType::Number,
         .format = "#,###.##", .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.key = "Audit_Flag", .headers = {"审核"}, .width = grid::twips(540), .type = k7::grid::DataType::Boolean,
         .alignment = Qt::AlignCenter, .editable = false},
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(2205)},
    });
    m_payments->setEditable(true);
    m_payments->setEditGuard([this](int row, int) {
        return !isDocumentReadOnly() && row >= 0 && row < int(m_doc.payments.size()) && !m_doc.payments[size_t(row)].audited;
    });
    connect(m_payments, &grid::Grid::cellChanged, this, [this](int row, int c) {
        if (m_suppress || row < 0 || row >= int(m_doc.payments.size())) return;
        OrderPayment& p = m_doc.payments[size_t(row)];
        const QString key = m_payments->columnKey(c);
        if (key == "Deadline") p.deadline = toStoredDate(m_payments->value(row, c).toString());
        else if (key == "Payment1") p.payment1 = m_payments->text(row, c);
        else if (key == "Cost") p.cost = Money::fromVariant(m_payments->value(row, c));
        else if (key == "Remark") p.remark = m_payments->text(row, c);
        m_doc.changes.payments = true;
        setModified();
    });
    connect(m_payments, &grid::Grid::cellButtonClicked, this, [this](int row, int c) {
        if (m_payments->columnKey(c) != "Payment1" || isDocumentReadOnly()) return;
        auto a = pick(QStringLiteral("付款项目查询"), k7::core::PickQuery(QStringLiteral("ClientPayment"), m_store.user()), false);
        if (!a || a->isEmpty()) return;
        m_payments->setValue(row, c, a->first().value(0));
        if (row < int(m_doc.payments.size())) m_doc.payments[size_t(row)].payment1 = a->first().value(0);
        m_doc.changes.payments = true;
        setModified();
    });
    pm->addWidget(m_payments);
    auto* pb = new QHBoxLayout;
    pb->addStretch(1);
    m_addPaymentButton = new QPushButton(QStringLiteral("增加付款"), fraPayment);
    m_addPaymentButton->setObjectName(QStringLiteral("cmdPayment_0"));
    m_removePaymentButton = new QPushButton(QStringLiteral("删除付款"), fraPayment);
    m_removePaymentButton->setObjectName(QStringLiteral("cmdPayment_1"));
    pb->addWidget(m_addPaymentButton);
    pb->addWidget(m_removePaymentButton);
    pm->addLayout(pb);
    connect(m_addPaymentButton, &QPushButton::clicked, this, &OrderEditor::addPayment);
    connect(m_removePaymentButton, &QPushButton::clicked, this, &OrderEditor::removePayment);
    right->addWidget(fraPayment, 1);
}

void OrderEditor::buildLines(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    m_split = new QSplitter(Qt::Horizontal, page);
    m_split->setObjectName(QStringLiteral("labSplit"));
    m_lines = new k7::rates::PricedLineGrid(m_split);
    m_lines->setObjectName(QStringLiteral("vsgDetail"));
    m_lines->setAccessibleName(QStringLiteral("广告排期"));
    m_lines->grid()->setAccessibleName(QStringLiteral("广告排期"));
    m_split->addWidget(m_lines);
    layout->addWidget(m_split);
    // Lines keep their places: the spot rows and package items follow them.
    m_lines->grid()->setRowDragEnabled(false);

    const k7::Session& s = k7::Session::current();
    k7::rates::PriceSwitches sw;
    sw.showClient = s.blnCostShowClient;
    sw.showVendor = s.blnCostShowVendor;
    sw.changeClient = s.blnCostChangeClient;
    sw.changeVendor = s.blnCostChangeVendor;
    m_lines->setSwitches(sw);
    m_lines->setEditRule([this](int row, const QString& key) -> std::optional<bool> {
        if (row < 0 || row >= int(m_doc.lines.size())) return !isDocumentReadOnly();  // the entry row
        EditContext ctx = m_edit;
        ctx.systemType = m_doc.header.mediaTypeSys;
        ctx.orderStatus = m_doc.header.orderStatus;
        ctx.purchaseLocked = vendorPurchaseLocked(m_doc, m_doc.lines[size_t(row)].vendorId);
        return lineCellEditable(m_doc.lines[size_t(row)], key, ctx);
    });
    connect(m_lines, &k7::rates::PricedLineGrid::cellEdited, this, &OrderEditor::lineEdited);
    connect(m_lines, &k7::rates::PricedLineGrid::lookupRequested, this, &OrderEditor::lineLookup);

    // The line menu: the order's own commands over the grid's menu.
    m_menu = m_lines->rowMenu();
    // The grid's own commands know nothing of packages and group copies.
    for (QAction* a : m_menu->actions()) {
        a->setVisible(false);
        a->setEnabled(false);
        a->setObjectName(QStringLiteral("grid_") + a->objectName());
    }
    m_menu->setTitle(QStringLiteral("时段明细"));
    m_menu->setObjectName(QStringLiteral("menuDetail"));
    auto add = [this](const char* name, const char* caption, void (OrderEditor::*slot)()) {
        QAction* a = m_menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_mnuRatecard = m_menu->addAction(QStringLiteral("加入时段"));
    m_mnuRatecard->setObjectName(QStringLiteral("mnuRatecard"));
    connect(m_mnuRatecard, &QAction::triggered, this, [this] { if (!isDocumentReadOnly()) emit addRatecardLinesRequested(); });
    m_mnuPackage = m_menu->addAction(QStringLiteral("加入套播"));
    m_mnuPackage->setObjectName(QStringLiteral("mnuPackage"));
    connect(m_mnuPackage, &QAction::triggered, this, [this] { if (!isDocumentReadOnly()) emit addPackageRequested(); });
    m_menu->addSeparator();
    m_mnuCopy = add("mnuCopyRow", "复制行", &OrderEditor::copyRow);
    m_mnuPaste = add("mnuPasteRow", "粘贴行", &OrderEditor::pasteRow);
    m_mnuInsert = add("mnuInsertRow", "插入行", &OrderEditor::insertRow);
    m_mnuDelete = add("mnuDelRow", "删除行", &OrderEditor::deleteRow);
    m_menu->addSeparator();
    m_mnuFix = add("mnuFixCol", "设为固定列", &OrderEditor::freezeColumns);
}

// The line's dates are picked in the grid's date editor and kept as "yyyymmdd".
void OrderEditor::useDateEditors()
{
    grid::Grid* g = m_lines->grid();
    for (const char* key : {"Start_Date", "End_Date"})
        if (const int c = g->columnByKey(QLatin1String(key)); c > 0)
            g->changeColumn(c, [](grid::Column& col) {
                col.type = k7::grid::DataType::Date;
                col.editor = grid::Editor::Date;
                col.format = QStringLiteral("####-##-##");
            });
}

void OrderEditor::setSpotPane(QWidget* pane)
{
    if (m_spotPane) m_spotPane->deleteLater();
    m_spotPane = pane;
    if (!pane) return;
    m_split->addWidget(pane);
    m_split->setStretchFactor(0, 60);
    m_split->setStretchFactor(1, 40);
    pane->setVisible(m_doc.daySpots);
}

void OrderEditor::initOrderForm()
{
    const k7::Session& s = k7::Session::current();
    const QDate today = dateOf(s.strToday).isValid() ? dateOf(s.strToday) : QDate::currentDate();
    const auto [start, end] = defaultPeriod(today);
    m_dtp[0]->setDate(start);
    m_dtp[1]->setDate(end);
    for (int i = 2; i < 5; ++i) {
        m_dtp[size_t(i)]->setDate(today);
        m_dtp[size_t(i)]->setEnabled(false);
    }
    for (int i = 5; i < 8; ++i) {
        m_dtp[size_t(i)]->setDate(start.addDays(-5));
        m_dtp[size_t(i)]->setEnabled(false);
    }
    m_orderClassBox->addItems({QStringLiteral("定单"), QStringLiteral("预订单"), QStringLiteral("补点单")});
    m_orderClassBox->setCurrentIndex(0);
    if (auto types = m_store.mediaTypes(); types) m_mediaTypes = *types;
    for (const MediaTypeChoice& t : m_mediaTypes) {
        m_mediaTypeBox->addItem(t.mediaType);
        m_systemMediaTypeBox->addItem(t.systemType);
    }
    if (auto sales = m_store.lookupValues("t_Contract_Type", "Contract_Type"); sales) m_salesTypeBox->addItems(*sales);
    m_salesTypeBox->setCurrentIndex(m_salesTypeBox->count() > 0 ? 0 : -1);

    k7::rates::LineLayout layout = orderLineLayout();
    hidePriceSides(layout, m_lines->switches());
    m_lines->setLineLayout(layout);
    useDateEditors();
    for (const auto& [table, column] : std::vector<std::pair<QString, QString>>{
             {"t_Project", "Project"}, {"t_Project_Detail", "Project_Detail"}, {"t_Spot_Type", "Spot_Type"},
             {"t_Program_Type", "Program_Type"}})
        if (auto values = m_store.lookupValues(table, column); values) m_lines->setChoices(column, *values);
    m_lines->setLineCount(0);
    m_mnuPaste->setEnabled(false);
    // A stored order lays the grid out for its own media type as it loads.
    if (!m_mediaTypes.empty() && m_open.orderId.isEmpty()) {
        m_mediaTypeBox->setCurrentIndex(0);
        m_systemMediaTypeBox->setCurrentIndex(0);
        applyMediaType(0);
    }
    readHeader();
    m_doc.changes.clear();
}

// The line grid's columns and the spot mode for the chosen media type.
void OrderEditor::applyMediaType(int index)
{
    if (index < 0 || index >= int(m_mediaTypes.size())) return;
    m_mediaIndex = index;
    const MediaTypeChoice& t = m_mediaTypes[size_t(index)];
    m_doc.header.mediaType = t.mediaType;
    m_doc.header.mediaTypeSys = t.systemType;
    m_doc.daySpots = t.daySpots;
    std::vector<k7::media::ColumnSetting> settings;
    k7::media::readColumnSettings(m_db, t.systemType, k7::media::ResourceGrid::OrderLines, settings);
    k7::rates::LineLayout layout = orderLineLayout();
    k7::rates::applySettings(layout, settings, false);
    hidePriceSides(layout, m_lines->switches());
    m_lines->setLineLayout(layout);
    useDateEditors();
    m_required.clear();
    for (const auto& s : settings)
        if (!s.mayBeEmpty && layout.find(s.fieldId)) m_required.push_back({s.fieldId, s.caption});
    if (m_spotPane) m_spotPane->setVisible(t.daySpots);
    rebuildVersionList();
}

bool OrderEditor::loadOrder(const QString& orderId)
{
    auto loaded = m_store.load(orderId);
    if (!loaded) {
        ui::information(this, windowTitle(), loaded.error().text);
        return false;
    }
    m_doc = std::move(loaded.value());
    const int index = m_mediaTypeBox->findText(m_doc.header.mediaType.toUpper());
    if (index >= 0) {
        m_mediaTypeBox->setCurrentIndex(index);
        m_systemMediaTypeBox->setCurrentIndex(index);
        const bool daySpots = m_doc.daySpots;
        applyMediaType(index);
        m_doc.daySpots = daySpots;
    }
    fillHeader();
    fillVersions();
    fillPayments();
    fillLines();
    m_doc.changes.clear();
    return true;
}

void OrderEditor::fillHeader()
{
    Suppress quiet(m_suppress);
    const OrderHeader& h = m_doc.header;
    auto set = [this](int i, const QString& text, const QVariant& tag = {}) {
        m_txt[size_t(i)]->setText(text);
        m_txt[size_t(i)]->setProperty("tag", tag);
    };
    set(0, h.orderId, h.orderStatus);
    set(1, h.groupId);
    set(2, h.clientName, h.clientId);
    set(3, h.productName, h.productId);
    set(4, h.marketName, h.marketId);
    set(5, h.aeName, h.ae);
    set(6, h.buyerName, h.buyer);
    set(7, h.contractNo);
    set(8, h.contractRemark);
    set(9, h.adCommPercent.toDisplay(3));
    set(10, h.agencyCommPercent.toDisplay(3));
    set(11, h.taxPercent.toDisplay(3));
    set(12, h.projectCode);
    set(13, h.vendorName, h.vendorId);
    m_remark->setPlainText(h.remark);
    m_orderRemark->setPlainText(h.orderRemark);
    set(16, h.payRemark);
    set(18, h.discount.toDisplay());
    set(20, h.clientCode);
    showTotals();
    m_orderClassBox->setCurrentIndex(int(h.bookingStatus));
    // A sales type since taken off the list stays on the order rather than
    // turning into the first entry at the next save.
    if (!h.contractType.isEmpty() && m_salesTypeBox->findText(h.contractType) < 0) m_salesTypeBox->addItem(h.contractType);
    m_salesTypeBox->setCurrentText(h.contractType);
    m_dtp[0]->setDate(dateOf(h.startDate));
    m_dtp[1]->setDate(dateOf(h.endDate));
    const QString* optional[6] = {&h.contractDate, &h.contractDate1, &h.contractDate2,
                                  &h.paymentDeadline, &h.bookingDeadline, &h.materialDeadline};
    for (int i = 0; i < 6; ++i)
        if (!optional[i]->isEmpty()) m_dtp[size_t(i + 2)]->setDate(dateOf(*optional[i]));
    for (int i = 5; i < 8; ++i) m_dtpSet[size_t(i)]->setChecked(!optional[i - 2]->isEmpty());
    m_contractSentBox->setChecked(h.contractFlag1);
    m_contractReceivedBox->setChecked(h.contractFlag2);
    m_contractSignedBox->setChecked(h.contractFlag);
    m_dtp[2]->setEnabled(h.contractFlag);
    m_dtp[3]->setEnabled(h.contractFlag1);
    m_dtp[4]->setEnabled(h.contractFlag2);
    for (int i = 5; i < 8; ++i) m_dtp[size_t(i)]->setEnabled(m_dtpSet[size_t(i)]->isChecked());
    m_taxAdBox->setChecked(h.taxAd);
    m_taxMediaBox->setChecked(h.taxAgency);
}

void OrderEditor::showTotals()
{
    Suppress quiet(m_suppress);
    const OrderHeader& h = m_doc.header;
    m_txt[17]->setText(h.costNet.toDisplay());
    m_txt[19]->setText(h.cost.toDisplay());
    m_txt[21]->setText(h.grps.isZero() ? QString() : decimalText(h.grps));
    m_txt[22]->setText(h.spots == 0 ? QString() : QString::number(h.spots));
}

// The controls into the document's header (the header has no change flag of its own).
void OrderEditor::readHeader()
{
    OrderHeader& h = m_doc.header;
    h.contractNo = m_txt[7]->text();
    h.adCommPercent = leadingNumber(m_txt[9]->text());
    h.agencyCommPercent = leadingNumber(m_txt[10]->text());
    h.taxPercent = leadingNumber(m_txt[11]->text());
    h.projectCode = m_txt[12]->text();
    h.remark = m_remark->toPlainText();
    h.orderRemark = m_orderRemark->toPlainText();
    h.payRemark = m_txt[16]->text();
    h.discount = Money::fromString(m_txt[18]->text());
    h.clientCode = m_txt[20]->text();
    h.bookingStatus = BookingStatus(std::max(0, m_orderClassBox->currentIndex()));
    h.contractType = m_salesTypeBox->currentText();
    h.startDate = dateText(m_dtp[0]->date());
    h.endDate = dateText(m_dtp[1]->date());
    h.contractFlag = m_contractSignedBox->isChecked();
    h.contractFlag1 = m_contractSentBox->isChecked();
    h.contractFlag2 = m_contractReceivedBox->isChecked();
    // An unticked flag or date box means no date.
    h.contractDate = h.contractFlag ? dateText(m_dtp[2]->date()) : QString();
    h.contractDate1 = h.contractFlag1 ? dateText(m_dtp[3]->date()) : QString();
    h.contractDate2 = h.contractFlag2 ? dateText(m_dtp[4]->date()) : QString();
    h.paymentDeadline = m_dtpSet[5]->isChecked() ? dateText(m_dtp[5]->date()) : QString();
    h.bookingDeadline = m_dtpSet[6]->isChecked() ? dateText(m_dtp[6]->date()) : QString();
    h.materialDeadline = m_dtpSet[7]->isChecked() ? dateText(m_dtp[7]->date()) : QString();
    h.taxAd = m_taxAdBox->isChecked();
    h.taxAgency = m_taxMediaBox->isChecked();
}

void OrderEditor::markLinesChanged()
{
    m_doc.changes.lines = true;
    m_doc.changes.modified = true;
}

void OrderEditor::markSpotsChanged()
{
    m_doc.changes.spots = true;
    m_doc.changes.modified = true;
}

OrderDocument& OrderEditor::document()
{
    readHeader();
    return m_doc;
}

void OrderEditor::fillVersions()
{
    Suppress quiet(m_suppress);
    m_versions->setRowCount(int(m_doc.versions.size()));
    for (int r = 0; r < int(m_doc.versions.size()); ++r) {
        const OrderVersion& v = m_doc.versions[size_t(r)];
        m_versions->setValue(r, "Type_Code", v.typeCode);
        m_versions->setValue(r, "Material_ID", v.materialId);
        m_versions->setValue(r, "Version", v.version);
        m_versions->setValue(r, "Material_Name", v.materialName);
        m_versions->setValue(r, "Length", v.length == 0 ? QVariant() : QVariant(v.length));
        m_versions->setValue(r, "Length_Name", v.lengthName);
        m_versions->setValue(r, "Length_Remark", v.lengthRemark);
        m_versions->setValue(r, "New_Flag", v.newFlag ? 1 : 0);
        m_versions->setValue(r, "Remark", v.remark);
    }
    rebuildVersionList();
}

void OrderEditor::dropVersions()
{
    m_doc.versions.clear();
    clearVersionInLines(m_doc, {});
    fillVersions();
    fillLines();
    m_doc.changes.versions = true;
}

void OrderEditor::fillPayments()
{
    Suppress quiet(m_suppress);
    m_payments->setRowCount(int(m_doc.payments.size()));
    for (int r = 0; r < int(m_doc.payments.size()); ++r) {
        const OrderPayment& p = m_doc.payments[size_t(r)];
        m_payments->setValue(r, "ID", p.id);
        m_payments->setValue(r, "Deadline", p.deadline);
        m_payments->setValue(r, "Payment1", p.payment1);
        m_payments->setValue(r, "Payment2", p.payment2);
        m_payments->setValue(r, "Cost", p.cost.isZero() ? QVariant() : QVariant(p.cost.toPlain()));
        m_payments->setValue(r, "Audit_Flag", p.audited ? 1 : 0);
        m_payments->setValue(r, "Remark", p.remark);
    }
}

void OrderEditor::fillLineRow(int row, const OrderLine& line)
{
    for (const QString& key : lineKeys()) {
        QString text;
        if (key == "Start_Time") text = line.startTime;
        else if (key == "End_Time") text = line.endTime;
        else if (key == "Start_Date") text = line.startDate;
        else if (key == "End_Date") text = line.endDate;
        else text = lineText(line, key);
        if (key == "Daypart_Flag" && !line.isSlotLine()) text.clear();
        m_lines->putCell(row, key, text.isEmpty() ? QVariant() : QVariant(text));
    }
    m_lines->markSlotLine(row, line.isSlotLine());
    grid::Grid* g = m_lines->grid();
    QColor back;
    if (line.isGroupCopy()) back = kCopy;
    else if (line.isPackageLine()) back = kPackage;
    else if (line.isSlotLine()) back = kSlot;
    if (back.isValid()) g->setRowColors(row, back);
    else g->setRowColors(row, QColor());
}

void OrderEditor::fillLines()
{
    k7::rates::PricedLineGrid::Loading loading(*m_lines);
    Suppress quiet(m_suppress);
    m_lines->setLineCount(int(m_doc.lines.size()));
    for (int r = 0; r < int(m_doc.lines.size()); ++r) fillLineRow(r, m_doc.lines[size_t(r)]);
}

void OrderEditor::reloadLines()
{
    fillLines();
    emit linesReloaded();
}

// A grid row into the document's line; the entry row becomes a new line.
void OrderEditor::readLineRow(int row)
{
    if (row < 0) return;
    while (row >= int(m_doc.lines.size())) m_doc.lines.emplace_back();
    OrderLine& line = m_doc.lines[size_t(row)];
    for (const QString& key : lineKeys()) {
        const QVariant v = m_lines->value(row, key);
        if (key == "Start_Time") line.startTime = v.toString();
        else if (key == "End_Time") line.endTime = v.toString();
        else if (key == "Start_Date") line.startDate = toStoredDate(v.toString());
        else if (key == "End_Date") line.endDate = toStoredDate(v.toString());
        else setLineText(line, key, v.toString());
    }
}

void OrderEditor::lineEdited(int row, const QString& key)
{
    if (m_suppress) return;
    const bool newLine = row >= int(m_doc.lines.size());
    readLineRow(row);
    OrderLine& line = m_doc.lines[size_t(row)];
    Suppress quiet(m_suppress);
    if (key == "Price" || key == "Discount") {
        line.priceNet = netPrice(line.price, line.discount);
        m_lines->putCell(row, "Price_Net", line.priceNet.isZero() ? QVariant() : QVariant(decimalText(line.priceNet)));
    } else if (key == "Price_Media" || key == "Discount_Media") {
        line.priceNetMedia = netPrice(line.priceMedia, line.discountMedia);
        m_lines->putCell(row, "Price_Net_Media",
                         line.priceNetMedia.isZero() ? QVariant() : QVariant(decimalText(line.priceNetMedia)));
    } else if (key == "Version") {
        const QString letter = line.version.trimmed().toUpper();
        if (!letter.isEmpty()) {
            auto v = std::find_if(m_doc.versions.begin(), m_doc.versions.end(),
                                  [&](const OrderVersion& x) { return x.version.toUpper() == letter; });
            if (v == m_doc.versions.end()) {
                line.version.clear();
            } else {
                line.version = v->version;
                line.materialId = v->materialId;
                line.length = v->length;
                line.lengthName = v->lengthName;
                line.lengthRemark = v->lengthRemark;
                line.typeCode = v->typeCode;
            }
            // A changed length needs a fresh automatic approval.
            if (line.slotAutoApproved.value_or(false) && line.daypartFlag) line.daypartFlag = false;
            fillLineRow(row, line);
        }
    }
    if (newLine) line.kind = 1;
    m_doc.changes.lines = true;
    setModified();
    if (totalsHook() && (key == "Price" || key == "Discount" || key == "GRPs" || key == "Second_GRPs" ||
                         key == "Qty" || key == "Production" || key == "Production_Media"))
        totalsHook()(m_doc), showTotals();
}

void OrderEditor::lineLookup(int row, const QString& key)
{
    if (isDocumentReadOnly()) return;
    readLineRow(row);
    OrderLine& line = m_doc.lines[size_t(row)];
    if (key == "Media_Name" || key == "Media_ID") {
        auto a = pick(QStringLiteral("媒体资料查询"), k7::core::NarrowedPickQuery(QStringLiteral("OrderMedia"), m_store.user(), {m_doc.header.mediaType, m_doc.header.marketId}), false);
        if (!a || a->isEmpty() || a->first().value(0) == line.mediaId) return;
        line.mediaId = a->first().value(0);
        line.mediaName = a->first().value(1);
        line.vendorId = 0;
        line.vendorName.clear();
    } else if (key == "Vendor_Name") {
        auto a = pick(QStringLiteral("媒体供应商查询"), k7::core::MediaVendorLookupSQL(m_store.user(), {line.mediaId}), false);
        if (!a || a->isEmpty()) return;
        line.vendorId = a->first().value(0).toLongLong();
        line.vendorName = a->first().value(1);
    } else {
        return;
    }
    {
        Suppress quiet(m_suppress);
        k7::rates::PricedLineGrid::Loading loading(*m_lines);
        if (row >= m_lines->lineCount()) m_lines->setLineCount(row + 1);
        fillLineRow(row, line);
    }
    m_doc.changes.lines = true;
    setModified();
}

void OrderEditor::rebuildVersionList()
{
    QStringList letters;
    for (const OrderVersion& v : m_doc.versions)
        if (!v.version.isEmpty()) letters << v.version;
    m_lines->setChoices(QStringLiteral("Version"), letters);
}

void OrderEditor::lockOrderForm()
{
    m_ok->setEnabled(false);
    for (auto* b : m_cmdHelp) b->setEnabled(false);
    // "新建版本" too: a read-only window makes no new material either.
    for (auto* b : {m_pickVersionsButton, m_removeVersionButton, m_newMaterialButton, m_addPaymentButton,
                    m_removePaymentButton})
        b->setEnabled(false);
    for (auto* c : {m_contractSentBox, m_contractReceivedBox, m_contractSignedBox}) c->setEnabled(false);
    for (auto* d : m_dtp) d->setEnabled(false);
    for (auto* c : m_dtpSet)
        if (c) c->setEnabled(false);
    for (auto* c : {m_taxAdBox, m_taxMediaBox}) c->setEnabled(false);
    for (auto* t : m_txt)
        if (t) t->setReadOnly(true);
    m_remark->setReadOnly(true);
    m_orderRemark->setReadOnly(true);
    for (auto* c : {m_mediaTypeBox, m_orderClassBox, m_salesTypeBox, m_systemMediaTypeBox}) c->setEnabled(false);
    for (QAction* a : {m_mnuInsert, m_mnuCopy, m_mnuDelete, m_mnuRatecard, m_mnuPackage, m_mnuPaste}) a->setEnabled(false);
    m_lines->setReadOnly(true);
    m_versions->setEditable(false);
    m_payments->setEditable(false);
}

void OrderEditor::setCaption()
{
    const QString prefix = m_doc.header.isClientOrder() ? QStringLiteral("客户订单-[") : QStringLiteral("广告排期-[");
    setWindowTitle(prefix + (m_doc.isNew() ? QStringLiteral("新增") : m_doc.header.orderId) + QStringLiteral("]"));
}

void OrderEditor::setModified()
{
    if (!m_suppress) m_doc.changes.modified = true;
}

std::optional<k7::dialogs::PickAnswer> OrderEditor::pick(const QString& caption, const SqlFragment& query, bool multiple)
{
    return picker()(caption, query, multiple, this);
}

void OrderEditor::showIssue(const ValidationIssue& issue)
{
    using Place = ValidationIssue::Place;
    m_tabs->setCurrentIndex(issue.place == Place::Lines ? 1 : 0);
    if (issue.critical) ui::critical(this, windowTitle(), issue.message);
    else ui::information(this, windowTitle(), issue.message);
    switch (issue.place) {
    case Place::Header: {
        QWidget* w = issue.field == "client" ? static_cast<QWidget*>(m_txt[2])
                   : issue.field == "product" ? static_cast<QWidget*>(m_txt[3])
                   : issue.field == "market" ? static_cast<QWidget*>(m_txt[4])
                                             : static_cast<QWidget*>(m_mediaTypeBox);
        if (w->isEnabled()) w->setFocus();
        break;
    }
    case Place::Versions:
        if (issue.row >= 0) m_versions->setCurrentCell(issue.row, m_versions->columnByKey("Version"));
        m_versions->setFocus();
        break;
    case Place::Payments:
        if (issue.row >= 0) m_payments->setCurrentCell(issue.row, m_payments->columnByKey(issue.field));
        m_payments->setFocus();
        break;
    case Place::Lines:
        m_lines->grid()->setCurrentCell(issue.row, m_lines->grid()->columnByKey(issue.field));
        m_lines->grid()->setFocus();
        break;
    }
}

bool OrderEditor::isWritable() const
{
    return !isDocumentReadOnly() && allows(k7::core::ToolbarCommand::Save);
}

bool OrderEditor::writeDocument()
{
    if (auto issue = validateOrder(m_doc, m_flow, m_required)) {
        showIssue(*issue);
        return false;
    }
    const bool wasNew = m_doc.isNew();
    auto result = m_store.save(m_doc, m_flow);
    if (!result) {
        ui::critical(this, windowTitle(), result.error().text);
        return false;
    }
    result->apply(m_doc);
    ui::information(this, windowTitle(), QStringLiteral("数据保存成功!"));
    if (result->purchases) k7::core::ReportPurchaseGeneration(this, *result->purchases, 1);
    if (result->purchaseTotals) k7::core::ReportPurchaseTotals(this, *result->purchaseTotals);
    {
        Suppress quiet(m_suppress);
        m_txt[0]->setText(m_doc.header.orderId);
        fillPayments();
        k7::rates::PricedLineGrid::Loading loading(*m_lines);
        for (int r = 0; r < int(m_doc.lines.size()); ++r) fillLineRow(r, m_doc.lines[size_t(r)]);
    }
    if (wasNew) {
        setCaption();
        setDocumentKey(m_doc.header.orderId, documentMode());
        setToolbarMask(QStringLiteral("000100000010"));
    }
    emit saved(m_doc.header.orderId);
    return true;
}

void OrderEditor::documentCommand(k7::core::ToolbarKey key)
{
    using K = k7::core::ToolbarKey;
    if (key == K::Log && k7::core::hooks().showLog)
        k7::core::hooks().showLog(this, m_doc.header.isClientOrder() ? QStringLiteral("Order") : QStringLiteral("Plan"),
                                  m_doc.header.orderId);
    else if (key == K::Print && m_doc.changes.modified) ui::information(this, windowTitle(), QStringLiteral("请先保存修改!"));
    else if (key == K::Print && !m_doc.header.orderId.isEmpty())
        k7::output::ShowOrderOutputDialog(this, {m_doc.header.orderId});
}

// --- header handlers

void OrderEditor::pickClient()
{
    auto a = pick(QStringLiteral("客户信息查询"), k7::core::LookupListSQL(m_store.user(), QStringLiteral("Client"), QString(), 1), false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    OrderHeader& h = m_doc.header;
    if (!m_doc.versions.empty() && h.clientId != 0 && id != h.clientId) {
        if (ui::question(this, windowTitle(), QStringLiteral("更改客户将清空产品及广告版本相关信息,是否继续?")) != ui::Answer::Yes)
            return;
        dropVersions();
    }
    Suppress quiet(m_suppress);
    h.clientId = id;
    h.clientName = a->first().value(2);
    m_txt[2]->setText(h.clientName);
    h.productId = 0;
    h.productName.clear();
    m_txt[3]->clear();
    --m_suppress;
    setModified();
    ++m_suppress;
    m_txt[2]->setFocus();
}

void OrderEditor::pickProduct()
{
    OrderHeader& h = m_doc.header;
    auto a = pick(QStringLiteral("产品信息查询"),
                  k7::core::LookupListSQL(m_store.user(), QStringLiteral("Product"), h.clientId ? QString::number(h.clientId) : QString(), 1), false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    if (!m_doc.versions.empty() && id != h.productId) {
        if (ui::question(this, windowTitle(), QStringLiteral("更改客户将清空广告版本相关信息,是否继续?")) != ui::Answer::Yes)
            return;
        dropVersions();
    }
    h.productId = id;
    h.productName = a->first().value(2);
    {
        Suppress quiet(m_suppress);
        m_txt[3]->setText(h.productName);
    }
    setModified();
}

void OrderEditor::pickMarket()
{
    auto a = pick(QStringLiteral("市场信息查询"), k7::core::LookupListSQL(m_store.user(), QStringLiteral("Market"), QString(), 0), false);
    if (!a || a->isEmpty()) return;
    OrderHeader& h = m_doc.header;
    const QString id = a->first().value(0);
    if (!m_doc.lines.empty() && id != h.marketId) {
        if (ui::question(this, windowTitle(), QStringLiteral("更改市场将清空广告排期信息,是否继续?")) != ui::Answer::Yes)
            return;
        m_doc.lines.clear();
        fillLines();
        // The lines and their spots are gone, and with them every total.
        h.cost = h.discount = h.costNet = h.grps = Money();
        h.spots = 0;
        {
            Suppress quiet(m_suppress);
            m_txt[18]->clear();
        }
        showTotals();
        m_doc.changes.lines = m_doc.changes.spots = true;
        emit linesReloaded();
    }
    h.marketId = id;
    h.marketName = a->first().value(1);
    {
        Suppress quiet(m_suppress);
        m_txt[4]->setText(h.marketName);
    }
    if (auto d = m_store.mediaDeadlines(h.marketId, h.mediaType); d) m_doc.mediaDeadlines = *d;
    setModified();
}

void OrderEditor::pickUser(int field)
{
    auto a = pick(QStringLiteral("用户信息查询"),
                  k7::core::PickQuery(QStringLiteral("OrderUser"), m_store.user()), false);
    if (!a || a->isEmpty()) return;
    QString& key = field == 5 ? m_doc.header.ae : m_doc.header.buyer;
    QString& name = field == 5 ? m_doc.header.aeName : m_doc.header.buyerName;
    if (a->first().value(0) == key) return;
    key = a->first().value(0);
    name = a->first().value(1);
    {
        Suppress quiet(m_suppress);
        m_txt[size_t(field)]->setText(name);
    }
    setModified();
}

void OrderEditor::pickVendor()
{
    auto a = pick(QStringLiteral("供应商信息查询"), k7::core::LookupListSQL(m_store.user(), QStringLiteral("Vendor"), QString(), 1), false);
    if (!a || a->isEmpty()) return;
    const qint64 id = a->first().value(0).toLongLong();
    if (id == m_doc.header.vendorId) return;
    m_doc.header.vendorId = id;
    m_doc.header.vendorName = a->first().value(1);
    {
        Suppress quiet(m_suppress);
        m_txt[13]->setText(m_doc.header.vendorName);
    }
    setModified();
}

void OrderEditor::mediaTypeChosen(int index)
{
    if (m_suppress || index == m_mediaIndex) return;
    if (!m_doc.lines.empty() || !m_doc.versions.empty()) {
        if (ui::question(this, windowTitle(), QStringLiteral("更改媒体类型将清空广告版本及排期信息,是否继续?")) != ui::Answer::Yes) {
            Suppress quiet(m_suppress);
            m_mediaTypeBox->setCurrentIndex(m_mediaIndex);
            return;
        }
        m_doc.versions.clear();
        m_doc.lines.clear();
        fillVersions();
        fillLines();
        m_doc.changes.lines = m_doc.changes.spots = m_doc.changes.versions = true;
    }
    m_systemMediaTypeBox->setCurrentIndex(index);
    applyMediaType(index);
    if (auto d = m_store.mediaDeadlines(m_doc.header.marketId, m_doc.header.mediaType); d) m_doc.mediaDeadlines = *d;
    setModified();
    emit mediaTypeChanged();
    emit linesReloaded();
}

void OrderEditor::percentLeft(int field)
{
    if (m_suppress) return;
    QLineEdit* box = m_txt[size_t(field)];
    const Money typed = leadingNumber(box->text());
    const Money before = leadingNumber(m_remembered[field]);
    if (typed == before && !m_remembered[field].isNull()) return;
    if (typed >= Money::fromInt(100)) {
        static const char* names[3] = {"广告佣金", "媒介佣金", "广告税金"};
        ui::information(this, windowTitle(), QString::fromUtf8(names[field - 9]) + QStringLiteral("比例不能大于100%!"));
        m_tabs->setCurrentIndex(0);
        Suppress quiet(m_suppress);
        box->setText(m_remembered[field]);
        box->setFocus();
        return;
    }
    {
        Suppress quiet(m_suppress);
        box->setText(typed.isZero() ? QString() : typed.toDisplay(3));
        m_remembered[field] = box->text();
    }
    readHeader();
    if (totalsHook()) totalsHook()(m_doc);
    showTotals();
}

void OrderEditor::discountLeft()
{
    if (m_suppress) return;
    if (!m_remembered[18].isNull() && Money::fromString(m_txt[18]->text()) == Money::fromString(m_remembered[18])) {
        Suppress quiet(m_suppress);
        m_txt[18]->setText(Money::fromString(m_txt[18]->text()).toDisplay());
        return;
    }
    readHeader();
    OrderHeader& h = m_doc.header;
    h.costNet = contractAmount(h.cost, h.discount);
    Suppress quiet(m_suppress);
    m_txt[18]->setText(h.discount.toDisplay());
    showTotals();
}

void OrderEditor::periodLeft(int which)
{
    if (m_suppress) return;
    QDateEdit* d = m_dtp[size_t(which)];
    if (m_dtp[0]->date() > m_dtp[1]->date()) {
        ui::information(this, windowTitle(),
                        which == 0 ? QStringLiteral("开始日期不能大于结束日期!") : QStringLiteral("结束日期不能小于开始日期!"));
        Suppress quiet(m_suppress);
        d->setDate(m_periodKept[which].isValid() ? m_periodKept[which] : dateOf(which == 0 ? m_doc.header.startDate : m_doc.header.endDate));
        return;
    }
    // Counts that fall out of the period by this change go only when the user agrees.
    const QDate from = m_dtp[0]->date(), to = m_dtp[1]->date();
    const QDate oldFrom = dateOf(m_doc.header.startDate), oldTo = dateOf(m_doc.header.endDate);
    auto dropped = [&](const QString& date) {
        const QDate day = dateOf(date);
        return (day < from || day > to) && day >= oldFrom && day <= oldTo;
    };
    bool drops = false;
    for (const OrderLine& l : m_doc.lines)
        for (const auto& [date, n] : l.spots)
            drops = drops || (n > 0 && dropped(date));
    if (drops) {
        if (ui::question(this, windowTitle(), QStringLiteral("广告周期外已输入的档次将被删除,是否继续?")) != ui::Answer::Yes) {
            Suppress quiet(m_suppress);
            d->setDate(which == 0 ? oldFrom : oldTo);
            return;
        }
        for (OrderLine& l : m_doc.lines)
            for (auto it = l.spots.begin(); it != l.spots.end();)
                it = dropped(it->first) ? l.spots.erase(it) : std::next(it);
        m_doc.changes.spots = true;
    }
    m_periodKept[which] = d->date();
    readHeader();
    if (drops && totalsHook()) totalsHook()(m_doc), showTotals();
    emit periodChanged();
}

// --- versions and payment plan

void OrderEditor::pickVersions()
{
    QVariantList ids;
    for (const OrderVersion& v : m_doc.versions) ids << v.materialId;
    const SqlFragment q = versionPickQuery(m_doc.header.productId, m_doc.header.mediaType, ids);
    auto a = pick(QStringLiteral("广告版本查询"), q, true);
    if (!a || a->isEmpty()) return;
    for (const QStringList& row : *a) {
        OrderVersion v;
        v.version = nextFreeVersion(m_doc);
        v.materialId = row.value(0).toLongLong();
        v.materialName = row.value(1);
        v.length = row.value(2).toInt();
        v.lengthName = row.value(3);
        v.lengthRemark = row.value(4);
        m_doc.versions.push_back(v);
    }
    fillVersions();
    m_doc.changes.versions = true;
    setModified();
}

void OrderEditor::removeVersion()
{
    const int row = m_versions->currentRow();
    if (row < 0 || row >= int(m_doc.versions.size())) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要删除的版本!"));
        return;
    }
    const QString letter = m_doc.versions[size_t(row)].version.toUpper();
    const bool used = !letter.isEmpty() && std::any_of(m_doc.lines.begin(), m_doc.lines.end(),
                                                       [&](const OrderLine& l) { return l.version.toUpper() == letter; });
    if (used) {
        if (ui::question(this, windowTitle(), QStringLiteral("版本 ") + letter + QStringLiteral(" 已在广告排期中使用,您确定要删除吗?")) !=
            ui::Answer::Yes)
            return;
        clearVersionInLines(m_doc, letter);
        fillLines();
        m_doc.changes.lines = true;
    }
    m_doc.versions.erase(m_doc.versions.begin() + row);
    fillVersions();
    m_doc.changes.versions = true;
    setModified();
}

void OrderEditor::newMaterial()
{
    // The material record dialog of the media folder; the new material is
    // picked afterwards with "选择版本".
    if (auto dialog = k7::lists::FindRecordDialog(QStringLiteral("Material")))
        dialog(this, k7::RecordRequest::newRecord());
}

void OrderEditor::addPayment()
{
    readHeader();
    OrderPayment p;
    const Money open = openPlanAmount(m_doc);
    if (open > Money()) p.cost = open;
    m_doc.payments.push_back(p);
    fillPayments();
    m_payments->setCurrentCell(int(m_doc.payments.size()) - 1, m_payments->columnByKey("Deadline"));
    m_doc.changes.payments = true;
    setModified();
}

void OrderEditor::removePayment()
{
    const int row = m_payments->currentRow();
    if (row < 0 || row >= int(m_doc.payments.size())) {
        ui::information(this, windowTitle(), QStringLiteral("请选择要删除的付款信息!"));
        return;
    }
    if (m_doc.payments[size_t(row)].audited) {
        ui::information(this, windowTitle(), QStringLiteral("付款信息入帐已审核,不能删除!"));
        return;
    }
    if (m_doc.payments[size_t(row)].id > 0) m_doc.removedPaymentIds.push_back(m_doc.payments[size_t(row)].id);
    m_doc.payments.erase(m_doc.payments.begin() + row);
    fillPayments();
    m_doc.changes.payments = true;
    setModified();
}

// --- row commands

void OrderEditor::refreshPasteAction()
{
    m_mnuPaste->setEnabled(!isDocumentReadOnly() && m_copiedRow >= 0 && m_copiedRow < int(m_doc.lines.size()));
}

void OrderEditor::refuseRow(const QString& text)
{
    ui::critical(this, windowTitle(), text);
    m_lines->grid()->setFocus();
}

void OrderEditor::copyRow()
{
    const int row = m_lines->grid()->currentRow();
    if (row < 0) return refuseRow(QStringLiteral("请选择要复制的行!"));
    if (row < int(m_doc.lines.size())) {
        const OrderLine& l = m_doc.lines[size_t(row)];
        if (l.isGroupCopy()) return refuseRow(QStringLiteral("上级市场的时段不能复制!"));
        if (l.isPackageLine()) return refuseRow(QStringLiteral("套播资料不能复制!"));
    }
    m_copiedRow = row;
    refreshPasteAction();
}

void OrderEditor::pasteRow()
{
    const int row = m_lines->grid()->currentRow();
    if (row < 0 || m_copiedRow < 0 || m_copiedRow >= int(m_doc.lines.size())) return;
    if (row < int(m_doc.lines.size())) {
        const OrderLine& target = m_doc.lines[size_t(row)];
        if (target.isPackageLine()) {
            ui::information(this, windowTitle(), QStringLiteral("不能覆盖套播的资料!"));
            m_lines->grid()->setFocus();
            return;
        }
        if (target.daypartFlag) {
            ui::information(this, windowTitle(), QStringLiteral("不能覆盖已审核时段的资料!"));
            return;
        }
        // A line copied from another order of the group is not the window's to overwrite.
        if (target.isGroupCopy()) {
            ui::information(this, windowTitle(), QStringLiteral("上级市场的时段不能覆盖!"));
            return;
        }
    }
    OrderLine copy = m_doc.lines[size_t(m_copiedRow)];
    copy.item = 0;
    copy.daypartFlag = false;
    copy.kind = 1;
    if (row >= int(m_doc.lines.size())) m_doc.lines.push_back(copy);
    else m_doc.lines[size_t(row)] = copy;
    reloadLines();
    m_doc.changes.lines = true;
    if (copy.spotTotal() > 0) m_doc.changes.spots = true;
    setModified();
    if (totalsHook()) totalsHook()(m_doc), showTotals();
}

void OrderEditor::insertRow()
{
    const int row = m_lines->grid()->currentRow();
    if (row < 0) return refuseRow(QStringLiteral("请选择要插入的位置!"));
    if (row < int(m_doc.lines.size())) {
        const OrderLine& l = m_doc.lines[size_t(row)];
        if (l.isGroupCopy()) return refuseRow(QStringLiteral("不能在其它市场的时段上插入行!"));
        if (l.isPackageItem()) return refuseRow(QStringLiteral("不能在套播资料中插入行!"));
        m_doc.lines.insert(m_doc.lines.begin() + row, OrderLine{});
        m_doc.changes.lines = true;
        setModified();
        reloadLines();
    }
    m_copiedRow = -1;
    refreshPasteAction();
}

void OrderEditor::deleteRow()
{
    const int row = m_lines->grid()->currentRow();
    if (row < 0) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要删除的行!"));
        return;
    }
    if (row >= int(m_doc.lines.size())) return;  // the entry row holds no line
    const int status = m_doc.header.orderStatus;
    const OrderLine& line = m_doc.lines[size_t(row)];
    if (lineAuditProtected(line, status, m_flow.daypart)) {
        ui::information(this, windowTitle(), QStringLiteral("时段已人工审核不能删除!"));
        return;
    }
    if (ui::question(this, windowTitle(), QStringLiteral("你确定要删除该资料吗?")) != ui::Answer::Yes) return;
    if (line.isGroupCopy()) {
        ui::critical(this, windowTitle(),
                     QStringLiteral("不能删除上级市场的资料!\n\r如果该节目属于可选类型,请在[收视重叠]功能中设定!"));
        return;
    }
    if (line.isPackageItem()) {
        ui::information(this, windowTitle(), QStringLiteral("删除套播请选择套播的第一行!"));
        return;
    }
    int last = row;
    if (line.isPackageHeader()) {
        while (last + 1 < int(m_doc.lines.size())) {
            const OrderLine& next = m_doc.lines[size_t(last + 1)];
            if (next.packageItem == 0 || next.packageId != line.packageId || next.mediaId.isEmpty()) break;
            if (lineAuditProtected(next, status, m_flow.daypart)) {
                ui::information(this, windowTitle(), QStringLiteral("时段已人工审核不能删除!"));
                return;
            }
            ++last;
        }
    }
    for (int r = last; r >= row; --r) {
        const OrderLine& gone = m_doc.lines[size_t(r)];
        if (gone.item != 0) {
            m_doc.changes.lines = true;
            if (gone.spotTotal() > 0) m_doc.changes.spots = true;
            setModified();
        }
        m_doc.lines.erase(m_doc.lines.begin() + r);
    }
    m_copiedRow = -1;
    refreshPasteAction();
    reloadLines();
    if (totalsHook()) totalsHook()(m_doc), showTotals();
    m_lines->grid()->setFocus();
}

void OrderEditor::freezeColumns()
{
    const int c = m_lines->grid()->currentColumn();
    if (c > 0) m_lines->setFrozenColumns(c);
}

} // namespace orders
