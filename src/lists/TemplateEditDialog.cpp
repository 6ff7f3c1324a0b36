/*
 * Edits one program's list definition across three tabs: header fields and the list's SQL on the
 * first, one grid row per list column on the second, and one grid row per filter field on the
 * third. The constructor builds the controls. InitDefinitionEditor then fills in defaults, and
 * LoadDefinition overwrites them with the stored definition. definition() reads every control back
 * into a ListDefinition. SaveDefinition first runs CheckDefinition, which ends by test-running the
 * list's query, and then writes the whole definition. Each grid row carries in its row data the
 * place its stored row was read from; definition() hands that place to the save, and a successful
 * save renumbers it.
 */
#include "lists/TemplateEditDialog.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/session/UserContext.h"

#include "core/StoreCalls.h"
#include "core/RowScopes.h"
#include "core/Rights.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::lists {

namespace {

// Title of the window and of every message box it shows.
const QString kTitle = QStringLiteral("功能属性设置");
// Choice lists for the grids' combo cells, with entries split at '|'. A data type entry shows its
// code before " - "; readCell keeps that code, and the list window maps it to a grid type.
const QString kDataTypes = QStringLiteral("0 - (any)|2 - Short|3 - Long|4 - Single|5 - Double|6 - Currency|7 - Date|8 - String|11 - Boolean|");
const QString kAlignments = QStringLiteral("0|1|2|3|4|5|6|7|8|9|");
const QString kFieldTypes = QStringLiteral("STRING|NUMBER|CURR|DATE|TIME|");
// The first entry, a single space, is the choice for no default; the other entries line up with
// kDefaultWords.
const QString kDefaults = QStringLiteral(" |固定值|SQL语句|系统常量|");
const QString kConditions = QStringLiteral("等于|区间|近似|包含|");
// A default flag is stored as its position in this list. defaultCode turns a chosen word into 1 to
// 3 and anything else into 0, and defaultWord turns a code back into its word.
const QStringList kDefaultWords = {QString(), QStringLiteral("固定值"), QStringLiteral("SQL语句"), QStringLiteral("系统常量")};

// The column count as its box reads it: full-width digits as plain ones,
// whatever put them there; 0 when it is no count.
int typedCount(const QComboBox* box)
{
    return plainNumberText(box->currentText()).toInt();
}

// Builds one grid column. The width is given in twips, a Boolean column becomes a centred check
// cell, and a non-empty combo list turns the cell editor into a combo over those '|'-separated
// entries.
grid::Column col(const QString& key, const QString& text, int twips, grid::DataType type = grid::DataType::Text,
                 const QString& combo = QString())
{
    grid::Column c;
    c.key = key;
    c.headers = {text};
    c.width = grid::twips(twips);
    c.type = type;
    if (type == grid::DataType::Boolean)
        c.alignment = Qt::AlignCenter;
    if (!combo.isEmpty()) {
        c.editor = grid::Editor::Combo;
        c.comboList = combo;
    }
    return c;
}

// The grid's typed texts take at most what their columns hold.
template <class R>
std::vector<grid::Column> limitedTo(const RecordTable<R>& table, std::vector<grid::Column> columns)
{
    // A column whose key matches no declared column, or matches a non-text one, keeps no length
    // limit.
    for (grid::Column& c : columns)
        if (const auto* declared = table.column(c.key); declared && declared->type.kind == ColumnKind::Text)
            c.maxLength = declared->type.typingWidth();
    return columns;
}

// A width takes digits from the keyboard; what is pasted reaches the save
// whole, where it is read or refused.
grid::Column widthColumn()
{
    grid::Column c = col(QStringLiteral("Col_Width"), QStringLiteral("列宽度"), 900);
    c.keyFilter = grid::KeyFilter::Digits;
    return c;
}

// The keyless, read-only first column of both grids. Both grids fix it with setFixedColumns(1),
// and the definition's columns start after it.
grid::Column rowHeader()
{
    grid::Column c;
    c.width = grid::twips(345);
    c.editable = false;
    return c;
}

// What the key column's box is read against: the whole of it, as KeyCol holds it.
const NumberRange& keyColumnRange()
{
    return templateTable().column(QStringLiteral("KeyCol"))->type.range;
}

// A number cell of the column grid; a data type and an alignment are codes
// chosen from their lists.
struct NumberCell {
    // The grid column key, and for a combo cell its list of choices; a null list means the cell is
    // read only as typed.
    const char* key;
    const QString* list;
};
const NumberCell kWidthCell{"Col_Width", nullptr};
const NumberCell kDataTypeCell{"Col_DataType", &kDataTypes};
const NumberCell kAlignmentCell{"Col_Alignment", &kAlignments};

// A number cell read whole against its column: a code chosen from its list
// ("2 - Short") is the number before its name; anything else, typed or
// pasted, is read as it stands. Empty is 0.
NumberReading readCell(const grid::Grid* g, int row, const NumberCell& cell)
{
    const QString text = g->value(row, QLatin1String(cell.key)).toString();
    const NumberRange& range = columnTable().column(QLatin1String(cell.key))->type.range;
    // Example: choosing "2 - Short" matches an entry, and the text before " - ", "2", is read. A
    // typed "2" matches no entry and is read as it stands, with the same result.
    if (cell.list)
        for (const QString& entry : cell.list->split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (entry == text)
                return readNumber(entry.section(QStringLiteral(" - "), 0, 0), range);
    return readNumber(text, range);
}

// A stored setting as its box or cell shows it: one that cannot be read as
// unread, which reads back as unread while it still shows so.
QString shown(const Held<int>& value)
{
    return value.isHeld() ? QString::number(*value) : Money::unreadText();
}

// The unread text stays unread, so a setting that could not be read is written back as it was. Any
// other text gives the whole part of its reading.
Held<int> cellNumber(const grid::Grid* g, int row, const NumberCell& cell)
{
    if (g->value(row, QLatin1String(cell.key)).toString() == Money::unreadText())
        return Held<int>::unread();
    return int(readCell(g, row, cell).whole());
}

// Example: "SQL语句" sits at index 2 and gives 2. A word outside the list gets -1 from indexOf and
// so gives 0.
Held<int> defaultCode(const QString& word)
{
    if (word == Money::unreadText())
        return Held<int>::unread();
    const int i = kDefaultWords.indexOf(word);
    return i > 0 ? i : 0;
}

// The inverse of defaultCode. A code past the end of the list shows an empty cell, since
// QStringList::value returns a default QString when out of range.
QString defaultWord(const Held<int>& code)
{
    return code.isHeld() ? kDefaultWords.value(*code) : Money::unreadText();
}

// A row of the column and filter grids carries the place its stored row was
// read from, through drags, inserts and deletes; a row added here carries
// none, and so does one whose place could not be read.
int placeReadFrom(const grid::Grid* g, int row)
{
    // Empty row data converts to 0, so a row carrying no place hands 0 to definition().
    return g->rowData(row).toInt();
}

// An unread place is kept as no data at all, so its row reads back as 0, just like a row added
// here.
QVariant placeData(const Held<int>& place)
{
    return place.isHeld() ? QVariant(*place) : QVariant();
}

// After a save each row stands where it was written, so a later save from
// this window compares it there.
void standWhereWritten(grid::Grid* g)
{
    // Example: after the third row is dragged to the top and the definition saved, the rows carry
    // 1, 2 and 3 again in their new order.
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowData(r, r + 1);
}

} // namespace

// Builds the three pages, then loads the defaults and the stored definition.
TemplateEditDialog::TemplateEditDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent)
{
    setObjectName(QStringLiteral("frmTemplate_Edit"));
    setWindowTitle(kTitle);
    ui::BusyCursor busy;
    m_programId = request.key;
    // Definitions are the system's configuration: only a group holding the
    // Change right on the group program may change them.
    m_readOnly = request.readOnly || !core::GetProgramRights(QStringLiteral("Group"), this).startsWith(QLatin1Char('1'));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));

    // Page "常规": the sys_Template row.
    auto* general = new QWidget;
    auto* form = new QGridLayout(general);
    // The indices follow the txtField_ and cboField_ numbering of the entries below. m_txt[12] and
    // m_txt[13] stay null, because the query and condition statements are plain text edits held in
    // m_sql and m_where.
    m_txt.resize(20);
    m_cbo.resize(6);
    // Each entry holds a label, an index into m_txt or -1, an index into m_cbo or -1, and the
    // typing limit of a line edit.
    struct Entry { const char* label; int txt; int cbo; int limit; };
    const Entry entries[] = {
        {"功能代号:*", 0, -1, 30}, {"功能名称:*", 1, -1, 40}, {"客户字段:", 3, -1, 50}, {"供应商字段:", 2, -1, 50},
        {"市场字段:", 5, -1, 50}, {"媒体字段:", 4, -1, 50}, {"媒体类型字段:", 6, -1, 50}, {"项目字段:", 7, -1, 50},
        {"末行扩充:", -1, 3, 0}, {"表格列数:", -1, 1, 0}, {"固定列数:", -1, 4, 0}, {"排序字段:", 14, -1, 50},
        {"主键字列:", 9, -1, 0}, {"关键字类型:", -1, 0, 0}, {"日志对应列:", 8, -1, 40}, {"多选删除:", -1, 2, 0},
        {"初始状态:*", 10, -1, 20}, {"查询后显示:", -1, 5, 0}, {"分组字段:", 16, -1, 50}, {"小计字段:", 17, -1, 50},
        {"小计类型:", 15, -1, 50}, {"合计字段:", 19, -1, 50}, {"合计类型:", 18, -1, 50}, {"删除语句:", 11, -1, 200},
    };
    // i counts layout cells, four label-and-control pairs per grid row. A label goes in column (i
    // % 4) * 2 and its control right after it.
    int i = 0;
    for (const Entry& e : entries) {
        auto* label = new QLabel(QString::fromUtf8(e.label), general);
        QWidget* w;
        if (e.txt >= 0) {
            auto* t = new QLineEdit(general);
            t->setObjectName(QStringLiteral("txtField_%1").arg(e.txt));
            // The key column is a number, read whole at the save; the
            // initial state a text of digits.
            if (e.txt == 9)
                ui::markNumberBox(t);
            else
                ui::limitTyping(t, e.limit);
            if (e.txt == 9 || e.txt == 10)
                ui::acceptDigits(t);
            connect(t, &QLineEdit::textChanged, this, &TemplateEditDialog::changed);
            m_txt[e.txt] = t;
            w = t;
        } else {
            auto* c = new QComboBox(general);
            c->setObjectName(QStringLiteral("cboField_%1").arg(e.cbo));
            // Only the column count box is editable. A typed count takes digits only, editing it
            // just marks a change, and eventFilter applies it when focus leaves, so the filter is
            // installed on both the combo and its line edit.
            if (e.cbo == 1) {
                c->setEditable(true);
                ui::acceptDigits(c->lineEdit());
                c->installEventFilter(this);
                c->lineEdit()->installEventFilter(this);
                connect(c->lineEdit(), &QLineEdit::textEdited, this, &TemplateEditDialog::changed);
            }
            // activated fires only on a user's choice, so indexes set from code in LoadDefinition
            // mark no change.
            connect(c, &QComboBox::activated, this, &TemplateEditDialog::changed);
            m_cbo[e.cbo] = c;
            w = c;
        }
        label->setBuddy(w);
        w->setAccessibleName(label->text());
        // Trace: the delete statement is the 24th entry, reached with i = 23. It goes on row 23 /
        // 4 + 1 = 6, spanning seven columns, and i becomes 28, so the statements below start on
        // row 7.
        if (e.txt == 11) {  // one line across the page
            form->addWidget(label, i / 4 + 1, 0);
            form->addWidget(w, i / 4 + 1, 1, 1, 7);
            i = (i / 4 + 2) * 4;
            continue;
        }
        form->addWidget(label, i / 4, (i % 4) * 2);
        form->addWidget(w, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    int row = i / 4;
    for (int n : {12, 13}) {
        auto* label = new QLabel(n == 12 ? QStringLiteral("查询语句:") : QStringLiteral("条件语句:"), general);
        auto* p = new QPlainTextEdit(general);
        p->setObjectName(QStringLiteral("txtField_%1").arg(n));
        p->setAccessibleName(label->text());
        p->setTabChangesFocus(true);
        label->setBuddy(p);
        connect(p, &QPlainTextEdit::textChanged, this, &TemplateEditDialog::changed);
        // Typing in the statements is capped by the SQL and SQLWhere columns of the template
        // table.
        ui::limitToColumn(p, templateTable().column(n == 12 ? QStringLiteral("SQL") : QStringLiteral("SQLWhere"))->type);
        (n == 12 ? m_sql : m_where) = p;
        form->addWidget(label, row, 0, Qt::AlignTop);
        form->addWidget(p, row++, 1, 1, 7);
    }
    m_tabs->addTab(general, QStringLiteral("常规"));

    // Page "表格设置": one row per list column.
    m_cols = new grid::Grid;
    m_cols->setObjectName(QStringLiteral("vsgGrid"));
    // The column keys name the column table's columns, so limitedTo caps each text cell at the
    // width its column stores.
    m_cols->setColumns(limitedTo(columnTable(), {rowHeader(), col("Col", "列号", 615), col("Col_Text", "列标题", 1485),
                        col("Col_Key", "列关键字", 1365), col("Col_Field", "列表达式", 1395),
                        widthColumn(), col("Col_Format", "列显示格式", 1155),
                        col("Col_Hide", "列隐藏", 690, grid::DataType::Boolean),
                        col("Col_DataType", "数据类型", 930, grid::DataType::Text, kDataTypes),
                        col("Col_Alignment", "对齐", 1200, grid::DataType::Text, kAlignments)}));
    m_cols->setFixedColumns(1);
    m_cols->setColumnAlignment(m_cols->columnByKey("Col_Width"), Qt::AlignRight | Qt::AlignVCenter);
    m_cols->setEditable(true);
    m_cols->setRowDragEnabled(true);
    connect(m_cols, &grid::Grid::cellChanged, this, &TemplateEditDialog::changed);
    // A dragged row's number cell is rewritten to its new position, while its row data keeps the
    // place it was read from.
    connect(m_cols, &grid::Grid::rowMoved, this, [this] {
        RenumberColumnRows();
        changed();
    });
    m_tabs->addTab(m_cols, QStringLiteral("表格设置"));

    // Page "查询条件": one row per filter field.
    auto* filterPage = new QWidget;
    auto* fl = new QVBoxLayout(filterPage);
    auto* fb = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("增加"), filterPage);
    add->setObjectName(QStringLiteral("cmdAdd"));
    auto* del = new QPushButton(QStringLiteral("删除"), filterPage);
    del->setObjectName(QStringLiteral("cmdDelete"));
    fb->addWidget(add);
    fb->addWidget(del);
    fb->addStretch();
    m_filters = new grid::Grid(filterPage);
    m_filters->setObjectName(QStringLiteral("vsgFilter"));
    m_filters->setColumns(limitedTo(filterTable(), {rowHeader(), col("Field_ID", "字段/表达式", 1605), col("Field_Name", "显示名称", 1245),
                           col("Field_Type", "字段类型", 1050, grid::DataType::Text, kFieldTypes),
                           col("Combo_SQL", "下拉框SQL语句", 2220), col("Combo_List", "下拉框列表", 1980),
                           col("SQL_Help", "辅助查询SQL语句", 2100), col("SQL_Exists", "子查询条件", 2130),
                           col("Allow_Empty", "必填条件", 870, grid::DataType::Boolean),
                           col("Allow_Mulit", "允许多选", 900, grid::DataType::Boolean),
                           col("Field_Default_Flag", "条件1缺省设置", 2250, grid::DataType::Text, kDefaults),
                           col("Field_Default", "条件1缺省条件选项", 1710),
                           col("Field_Default_Flag1", "条件2缺省设置", 2250, grid::DataType::Text, kDefaults),
                           col("Field_Default1", "条件2缺省条件选项", 1710),
                           col("Condition_Type", "缺省条件类型", 1275, grid::DataType::Text, kConditions)}));
    m_filters->setFixedColumns(1);
    m_filters->setEditable(true);
    m_filters->setRowDragEnabled(true);
    connect(m_filters, &grid::Grid::cellChanged, this, &TemplateEditDialog::changed);
    // Filter rows have no number cell, so a drag only marks the change.
    connect(m_filters, &grid::Grid::rowMoved, this, &TemplateEditDialog::changed);
    connect(add, &QPushButton::clicked, this, &TemplateEditDialog::addFilterRow);
    connect(del, &QPushButton::clicked, this, &TemplateEditDialog::deleteFilterRow);
    fl->addLayout(fb);
    fl->addWidget(m_filters);
    m_tabs->addTab(filterPage, QStringLiteral("查询条件"));

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_ok, &QPushButton::clicked, this, &TemplateEditDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TemplateEditDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    ui::FieldBehaviour::install(this);

    // The defaults go in first, so a program with no stored definition opens on them;
    // LoadDefinition then overwrites whatever it finds.
    InitDefinitionEditor();
    LoadDefinition(m_programId);
    // A read-only dialog keeps only the close button, and accept refuses to save as well.
    if (m_readOnly) {
        m_ok->hide();
        m_cancel->setText(QStringLiteral("关闭"));
    }
    // Filling the controls fired their change signals, so a freshly loaded definition is marked
    // unchanged here.
    m_changed = false;
    m_tabs->setCurrentIndex(0);
}

// Resets every control to a new definition's values: the first key type, 11 columns, "否" in the
// yes/no boxes, 0 frozen columns, eleven numbered empty column rows, no filter rows and the
// default initial-state text.
void TemplateEditDialog::InitDefinitionEditor()
{
    m_tabs->setCurrentIndex(0);
    const QStringList noYes = {QStringLiteral("否"), QStringLiteral("是")};
    m_cbo[0]->clear();
    m_cbo[0]->addItems({QStringLiteral("字符"), QStringLiteral("数字")});
    m_cbo[1]->clear();
    for (int n = 1; n <= 20; ++n)
        m_cbo[1]->addItem(QString::number(n));
    // The list offers 1 to 20, but a count up to 50 can be typed; CheckDefinition and eventFilter
    // both accept 1 to 50.
    m_cbo[1]->setCurrentText(QStringLiteral("11"));
    for (int c : {2, 3, 5}) {
        m_cbo[c]->clear();
        m_cbo[c]->addItems(noYes);
    }
    setFrozenEntries(0, QStringLiteral("0"));
    m_cols->setRowCount(0);
    setColumnRowCount(11);
    m_filters->setRowCount(0);
    m_txt[10]->setText(QStringLiteral("000010000100"));
}

// Offers 0 to cols frozen columns and keeps keep selected while it is still offered; otherwise 0
// is selected. Example: cols 3 with keep "5" offers 0 to 3 and selects 0.
void TemplateEditDialog::setFrozenEntries(int cols, const QString& keep)
{
    m_cbo[4]->clear();
    for (int n = 0; n <= cols; ++n)
        m_cbo[4]->addItem(QString::number(n));
    const int at = m_cbo[4]->findText(keep);
    m_cbo[4]->setCurrentIndex(at >= 0 ? at : 0);
}

// Trims rows from the end, or appends empty ones, until n remain, then renumbers them. Appended
// rows carry no stored place.
void TemplateEditDialog::setColumnRowCount(int n)
{
    if (m_cols->rowCount() > n)
        m_cols->removeRows(n, m_cols->rowCount() - n);
    while (m_cols->rowCount() < n)
        m_cols->addRow();
    RenumberColumnRows();
}

// The Col cell shows only the 1-based position; the stored place travels in the row data.
void TemplateEditDialog::RenumberColumnRows()
{
    for (int r = 0; r < m_cols->rowCount(); ++r)
        m_cols->setValue(r, QStringLiteral("Col"), QString::number(r + 1));
}

void TemplateEditDialog::LoadDefinition(const QString& programId)
{
    // The program id goes into its box even when nothing loads, so a new definition starts under
    // the requested id.
    m_txt[0]->setText(programId);
    ListDefinition d;
    const LoadResult r = lists::LoadDefinition(programId, d, true, this);
    // Only a missing definition is reported here. On any result other than Loaded, the defaults
    // stay.
    if (r == LoadResult::Missing)
        ui::critical(this, kTitle, QStringLiteral("记录已被删除,请重新查询!"));
    if (r != LoadResult::Loaded)
        return;
    // Each pair is an m_txt index and its stored text. A key column of 0 shows as an empty box,
    // and an unread one as the unread text.
    const std::pair<int, QString> texts[] = {
        {1, d.programName}, {2, d.vendorField}, {3, d.clientField}, {4, d.mediaField}, {5, d.marketField},
        {6, d.mediaTypeField}, {7, d.projectField}, {8, d.logCol}, {9, d.keyCol == Held<int>(0) ? QString() : shown(d.keyCol)},
        {10, d.status}, {11, d.delSql}, {14, d.orderField}, {15, d.subType}, {16, d.subCol}, {17, d.subField},
        {18, d.totalType}, {19, d.totalField}};
    for (const auto& [n, t] : texts)
        m_txt[n]->setText(t);
    m_sql->setPlainText(d.sql);
    m_where->setPlainText(d.sqlWhere);
    // Stored values outside the lists (one that cannot be read among them)
    // fall back to the list's first choice, or stay as the list stands.
    m_cbo[0]->setCurrentIndex(d.keyType == Held<int>(1) ? 1 : 0);
    m_cbo[2]->setCurrentIndex(d.delMulit == Held<int>(1) ? 1 : 0);
    m_cbo[3]->setCurrentIndex(d.extendCol == Held<int>(1) ? 1 : 0);
    m_cbo[5]->setCurrentIndex(d.dataStatus == Held<int>(1) ? 1 : 0);
    // The editable count box takes any stored count, whether or not it is among the offered 1 to
    // 20. The frozen choices are then built from what the box shows.
    m_cbo[1]->setCurrentText(shown(d.cols));
    setFrozenEntries(m_cbo[1]->currentText().toInt(), shown(d.frozenCol));

    // Each stored column fills one row, numbered by its position. Unread widths, types and
    // alignments show as the unread text, which cellNumber reads back as unread.
    m_cols->setRowCount(static_cast<int>(d.columns.size()));
    for (int i = 0; i < static_cast<int>(d.columns.size()); ++i) {
        const ListColumn& c = d.columns[static_cast<size_t>(i)];
        // The place it was stored at moves with its row; rows added later carry none.
        m_cols->setRowData(i, placeData(c.col));
        m_cols->setValue(i, QStringLiteral("Col"), QString::number(i + 1));
        m_cols->setValue(i, QStringLiteral("Col_Text"), c.text);
        m_cols->setValue(i, QStringLiteral("Col_Key"), c.key);
        m_cols->setValue(i, QStringLiteral("Col_Field"), c.field);
        m_cols->setValue(i, QStringLiteral("Col_Width"), shown(c.width));
        m_cols->setValue(i, QStringLiteral("Col_Format"), c.format);
        m_cols->setChecked(i, m_cols->columnByKey(QStringLiteral("Col_Hide")), c.hidden);
        m_cols->setValue(i, QStringLiteral("Col_DataType"), shown(c.dataType));
        m_cols->setValue(i, QStringLiteral("Col_Alignment"), shown(c.alignment));
    }
    m_filters->setRowCount(static_cast<int>(d.filters.size()));
    for (int i = 0; i < static_cast<int>(d.filters.size()); ++i) {
        const ListFilterField& f = d.filters[static_cast<size_t>(i)];
        // Filter rows carry their stored place the same way, and their default flags show as
        // words.
        m_filters->setRowData(i, placeData(f.row));
        const std::pair<const char*, QString> cells[] = {
            {"Field_ID", f.fieldId}, {"Field_Name", f.fieldName}, {"Field_Type", f.fieldType},
            {"Combo_SQL", f.comboSql}, {"Combo_List", f.comboList}, {"SQL_Help", f.sqlHelp},
            {"SQL_Exists", f.sqlExists}, {"Field_Default_Flag", defaultWord(f.defaultFlag)},
            {"Field_Default", f.defaultValue}, {"Field_Default_Flag1", defaultWord(f.defaultFlag1)},
            {"Field_Default1", f.defaultValue1}, {"Condition_Type", f.conditionType}};
        for (const auto& [key, value] : cells)
            m_filters->setValue(i, QLatin1String(key), value);
        m_filters->setChecked(i, m_filters->columnByKey(QStringLiteral("Allow_Empty")), f.allowEmpty);
        m_filters->setChecked(i, m_filters->columnByKey(QStringLiteral("Allow_Mulit")), f.allowMulit);
    }
}

ListDefinition TemplateEditDialog::definition() const
{
    // Reads the controls as they stand, without checking them; SaveDefinition calls this only
    // after CheckDefinition has passed.
    ListDefinition d;
    d.programId = m_txt[0]->text();
    d.programName = m_txt[1]->text();
    d.vendorField = m_txt[2]->text();
    d.clientField = m_txt[3]->text();
    d.mediaField = m_txt[4]->text();
    d.marketField = m_txt[5]->text();
    d.mediaTypeField = m_txt[6]->text();
    d.projectField = m_txt[7]->text();
    d.logCol = m_txt[8]->text();
    // Unread text keeps the key column unread. Any other text is read against KeyCol's range and
    // its whole part kept; an empty box is what LoadDefinition shows for 0.
    d.keyCol = m_txt[9]->text() == Money::unreadText() ? Held<int>::unread()
                                                         : Held<int>(int(readNumber(m_txt[9]->text(), keyColumnRange()).whole()));
    d.status = m_txt[10]->text();
    d.delSql = m_txt[11]->text();
    d.orderField = m_txt[14]->text();
    d.subType = m_txt[15]->text();
    d.subCol = m_txt[16]->text();
    d.subField = m_txt[17]->text();
    d.totalType = m_txt[18]->text();
    d.totalField = m_txt[19]->text();
    d.sql = m_sql->toPlainText();
    d.sqlWhere = m_where->toPlainText();
    // Each yes/no box, and the key type box, stores 1 for its second choice and 0 otherwise.
    d.keyType = m_cbo[0]->currentIndex() > 0 ? 1 : 0;
    d.cols = typedCount(m_cbo[1]);
    d.delMulit = m_cbo[2]->currentIndex() > 0 ? 1 : 0;
    d.extendCol = m_cbo[3]->currentIndex() > 0 ? 1 : 0;
    // The frozen count is the number of the chosen entry, from 0 to the column count.
    d.frozenCol = m_cbo[4]->currentText().toInt();
    d.dataStatus = m_cbo[5]->currentIndex() > 0 ? 1 : 0;
    // Rows are written in their grid order, and each carries the place it was read from, or 0 for
    // a row added here.
    for (int r = 0; r < m_cols->rowCount(); ++r) {
        ListColumn c;
        c.col = placeReadFrom(m_cols, r);
        c.text = m_cols->text(r, QStringLiteral("Col_Text"));
        c.key = m_cols->text(r, QStringLiteral("Col_Key"));
        c.field = m_cols->text(r, QStringLiteral("Col_Field"));
        c.width = cellNumber(m_cols, r, kWidthCell);
        c.format = m_cols->text(r, QStringLiteral("Col_Format"));
        c.hidden = m_cols->isChecked(r, m_cols->columnByKey(QStringLiteral("Col_Hide")));
        c.dataType = cellNumber(m_cols, r, kDataTypeCell);
        c.alignment = cellNumber(m_cols, r, kAlignmentCell);
        d.columns.push_back(c);
    }
    for (int r = 0; r < m_filters->rowCount(); ++r) {
        const auto t = [&](const char* key) { return m_filters->value(r, QLatin1String(key)).toString(); };
        ListFilterField f;
        f.row = placeReadFrom(m_filters, r);
        f.fieldId = t("Field_ID");
        f.fieldName = t("Field_Name");
        f.fieldType = t("Field_Type");
        f.comboSql = t("Combo_SQL");
        f.comboList = t("Combo_List");
        f.sqlHelp = t("SQL_Help");
        f.sqlExists = t("SQL_Exists");
        f.conditionType = t("Condition_Type");
        f.allowEmpty = m_filters->isChecked(r, m_filters->columnByKey(QStringLiteral("Allow_Empty")));
        f.allowMulit = m_filters->isChecked(r, m_filters->columnByKey(QStringLiteral("Allow_Mulit")));
        f.defaultFlag = defaultCode(t("Field_Default_Flag"));
        f.defaultValue = t("Field_Default");
        f.defaultFlag1 = defaultCode(t("Field_Default_Flag1"));
        f.defaultValue1 = t("Field_Default1");
        d.filters.push_back(f);
    }
    return d;
}

// Shows the message, turns to the failing page and focuses the control. It returns false so that a
// check can simply return its call.
bool TemplateEditDialog::fail(const QString& text, int page, QWidget* focus)
{
    ui::information(this, kTitle, text);
    m_tabs->setCurrentIndex(page);
    focus->setFocus();
    return false;
}

// Same as fail, but moves the grid's current cell to the failing row and column before focusing
// the grid.
bool TemplateEditDialog::failCell(const QString& text, int page, grid::Grid* g, int row, const QString& key)
{
    ui::information(this, kTitle, text);
    m_tabs->setCurrentIndex(page);
    g->setCurrentCell(row, g->columnByKey(key));
    g->setFocus();
    return false;
}

// Stops at the first problem, in page order: header, then column rows, then filter rows. Only
// after all of these pass is the query test-run, so the database is not touched while a field is
// missing.
bool TemplateEditDialog::CheckDefinition()
{
    if (m_txt[0]->text().trimmed().isEmpty())
        return fail(QStringLiteral("功能代号不能为空!"), 0, m_txt[0]);
    if (m_txt[1]->text().trimmed().isEmpty())
        return fail(QStringLiteral("功能名称不能为空!"), 0, m_txt[1]);
    // Example: a typed "60", or a box that reads as no number, gives a count outside 1 to 50 and
    // fails here.
    const int cols = typedCount(m_cbo[1]);
    if (cols <= 0 || cols > 50)
        return fail(QStringLiteral("表格列数设置错误!"), 0, m_cbo[1]);
    // The key column box is read against KeyCol's full range, and the reading's own message is
    // shown.
    if (const Result<Money> keyCol = ui::typedNumberOf(m_txt[9], keyColumnRange(), QStringLiteral("主键字列")); !keyCol)
        return fail(keyCol.error().text, 0, m_txt[9]);
    for (int r = 0; r < m_cols->rowCount(); ++r) {
        const std::pair<const char*, const char*> need[] = {
            {"Col_Text", "列标题不能为空!"}, {"Col_Key", "列关键字不能为空!"}, {"Col_Field", "列表达式不能为空!"}};
        for (const auto& [key, text] : need)
            if (m_cols->text(r, QLatin1String(key)).isEmpty())
                return failCell(QString::fromUtf8(text), 1, m_cols, r, QLatin1String(key));
        // A number cell may be empty, which reads as 0. Only text that fails to read against its
        // column's range stops the save, with a message naming that column and range.
        for (const NumberCell* cell : {&kWidthCell, &kDataTypeCell, &kAlignmentCell}) {
            const NumberReading n = readCell(m_cols, r, *cell);
            if (!n.ok() && !n.empty()) {
                const auto* declared = columnTable().column(QLatin1String(cell->key));
                return failCell(n.message(declared->field(), declared->type.range), 1, m_cols, r,
                                QLatin1String(cell->key));
            }
        }
    }
    if (m_filters->rowCount() == 0)
        return fail(QStringLiteral("查询字段条件不能为空!"), 2, m_filters);
    for (int r = 0; r < m_filters->rowCount(); ++r) {
        const auto t = [&](const char* key) { return m_filters->value(r, QLatin1String(key)).toString(); };
        if (t("Field_ID").isEmpty())
            return failCell(QStringLiteral("字段/表达式不能为空!"), 2, m_filters, r, QStringLiteral("Field_ID"));
        if (t("Field_Name").isEmpty())
            return failCell(QStringLiteral("显示名称不能为空!"), 2, m_filters, r, QStringLiteral("Field_Name"));
        if (t("Field_Type").isEmpty())
            return failCell(QStringLiteral("字段类型不能为空!"), 2, m_filters, r, QStringLiteral("Field_Type"));
        // A filter takes its drop-down either from a fixed list or from SQL, never both.
        if (!t("Combo_List").isEmpty() && !t("Combo_SQL").isEmpty())
            return failCell(QStringLiteral("下拉框列表与下拉框SQL语句冲突!"), 2, m_filters, r, QStringLiteral("Combo_SQL"));
        if (m_filters->isChecked(r, m_filters->columnByKey(QStringLiteral("Allow_Mulit"))) && t("SQL_Help").isEmpty())
            return failCell(QStringLiteral("允许多选时辅助查询SQL不能为空!"), 2, m_filters, r, QStringLiteral("SQL_Help"));
    }
    return TestListQuery();
}

// Runs the list's statement once, put together from the query text, the condition, the client
// scope when a client field is named, and the sort field.
bool TemplateEditDialog::TestListQuery()
{
    SqlFragment scope;
    const QString client = m_txt[3]->text();
    if (!client.trimmed().isEmpty()) {
        scope = SqlFragment(QStringLiteral(" ") + client + QStringLiteral(" IN "));
        scope += core::ClientScopeSQL(UserContext::fromSession(Session::current()), false);
        scope += QStringLiteral(" ");
    }
    const QString where = m_where->toPlainText();
    SqlFragment condition;
    // Without a typed condition, "Where 1=0" makes the statement select no rows, so only its form
    // is tested. A typed condition is added exactly as written and so must carry its own Where.
    // Example: query "Select * From T", no condition and client field "C" give "Select * From T
    // Where 1=0 And  C IN " followed by the client scope.
    if (where.trimmed().isEmpty())
        condition = scope.isEmpty() ? SqlFragment(QStringLiteral("Where 1=0 ")) : QStringLiteral("Where 1=0 And ") + scope;
    else
        condition = scope.isEmpty() ? SqlFragment(where + QStringLiteral(" ")) : where + QStringLiteral(" And ") + scope;
    SqlFragment statement(m_sql->toPlainText() + QStringLiteral(" "));
    statement += condition;
    if (!m_txt[14]->text().isEmpty())
        statement += QStringLiteral(" Order By ") + m_txt[14]->text();

    // The check passes only when the statement ran without error.
    return core::Reported(this, [&] { return TryStatement(Session::current().db(), statement); }).ok();
}

bool TemplateEditDialog::SaveDefinition()
{
    if (!CheckDefinition())
        return false;
    const ListDefinition d = definition();
    Database& db = Session::current().db();
    // The question is asked only when the id was changed to one already stored; the default answer
    // No keeps the stored definition.
    if (d.programId != m_programId && DefinitionExists(db, d.programId)) {
        if (ui::question(this, kTitle, QStringLiteral("功能代号[%1]的设置已经存在,是否替换?").arg(d.programId),
                         ui::Buttons::YesNo, ui::Answer::No)
            != ui::Answer::Yes)
            return false;
    }
    ui::BusyCursor busy;
    DbError e;
    if (!WriteDefinition(db, d, &e)) {
        core::ReportWriteError(this, kTitle, e);
        return false;
    }
    // The rows now stand at the places just written, so a second save from this window compares
    // against those places.
    standWhereWritten(m_cols);
    standWhereWritten(m_filters);
    ui::information(this, kTitle, QStringLiteral("修改保存成功!"));
    m_changed = false;
    return true;
}

// An added row carries no stored place.
void TemplateEditDialog::addFilterRow()
{
    m_filters->addRow();
    changed();
}

void TemplateEditDialog::deleteFilterRow()
{
    const int r = m_filters->currentRow();
    // Nothing is asked when no row is current.
    if (r < 0 || r >= m_filters->rowCount())
        return;
    if (ui::question(this, kTitle, QStringLiteral("您确定要删除该查询条件吗?"), ui::Buttons::YesNo, ui::Answer::No)
        != ui::Answer::Yes)
        return;
    m_filters->removeRow(r);
    changed();
}

bool TemplateEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    // m_cbo[1] is assigned only after its event filters are installed, so events can arrive while
    // it is still null.
    if (m_cbo.value(1) && (watched == m_cbo[1] || watched == m_cbo[1]->lineEdit())) {
        if (event->type() == QEvent::FocusIn) {
            // The text on entering the box is what a bad count reverts to.
            m_focusText = m_cbo[1]->currentText();
        } else if (event->type() == QEvent::FocusOut && m_cbo[1]->currentText() != m_focusText) {
            // Example: with 11 rows, typing 5 drops rows 6 to 11 and offers 0 to 5 frozen columns,
            // keeping the frozen choice if it is still among them. Typing 60 restores the text the
            // box had on entering.
            const int n = typedCount(m_cbo[1]);
            if (n >= 1 && n <= 50) {
                setColumnRowCount(n);
                setFrozenEntries(n, m_cbo[4]->currentText());
                changed();
            } else {
                m_cbo[1]->setCurrentText(m_focusText);
            }
        }
    }
    // Events are never swallowed, so the box still sees every focus change.
    return QDialog::eventFilter(watched, event);
}

QString TemplateEditDialog::questionTitle() const
{
    return kTitle;
}

// A read-only dialog does not close through accept. An unchanged dialog closes without writing,
// and a changed one closes only after a successful save.
void TemplateEditDialog::accept()
{
    if (m_readOnly)
        return;
    if (m_changed && !SaveDefinition())
        return;
    closeWithoutAsking(QDialog::Accepted);
}

} // namespace k7::lists
