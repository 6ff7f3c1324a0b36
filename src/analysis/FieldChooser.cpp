/*
 * Edits a report's field scheme. m_list, a FieldList built from the catalogue, is shown in
 * vsgField with one row per field: hidden id, key and format columns, a shown flag, a sort place
 * and a sort kind. A combo lists the saved schemes from the session store. Every edit updates
 * m_list first, then showList redraws the whole grid from it, with m_busy muting cellChanged
 * during the redraw. load resets to the catalogue and loads the first scheme, chooseScheme loads
 * another, and m_changed with cmdSave tracks unsaved edits for save and saveAs.
 */
#include "analysis/FieldChooser.h"

#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::analysis {

namespace {

// Column indexes; the order must match the columns passed to setColumns below.
enum ChooserColumn { ColLead, ColId, ColName, ColFlag, ColKey, ColPlace, ColKind, ColFormat };

grid::Column chooserColumn(const char* key, const QString& header, int twips, bool hidden = false)
{
    grid::Column c;
    c.key = QLatin1String(key);
    c.headers = {header};
    c.width = grid::twips(twips);
    c.hidden = hidden;
    c.editable = false;
    return c;
}

} // namespace

FieldChooser::FieldChooser(const FieldCatalogue& catalogue, const QString& caption, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_caption(caption), m_list(catalogue)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cboField = new QComboBox(this);
    cboField->setObjectName(QStringLiteral("cboField"));
    auto* label = new QLabel(QStringLiteral("报表字段方案:"), this);
    label->setBuddy(cboField);
    cboField->setAccessibleName(QStringLiteral("报表字段方案"));
    top->addWidget(label);
    top->addWidget(cboField, 1);
    outer->addLayout(top);

    auto* middle = new QHBoxLayout;
    vsgField = new grid::Grid(this);
    vsgField->setObjectName(QStringLiteral("vsgField"));
    vsgField->setAccessibleName(QStringLiteral("显示字段"));
    grid::Column lead = chooserColumn("", QString(), 330);
    grid::Column flag = chooserColumn("Flag", QStringLiteral("是否显示"), 900);
    flag.type = grid::DataType::Boolean;
    flag.editable = true;
    grid::Column place = chooserColumn("Order_ID", QStringLiteral("排序顺序"), 1005);
    place.editable = true;
    place.editor = grid::Editor::Combo;
    grid::Column kind = chooserColumn("Order_Kind", QStringLiteral("排序类型"), 900);
    kind.editable = true;
    // The kind's typing limit comes from the scheme table column, so typed text fits the stored
    // field.
    kind.maxLength = core::fieldSchemeRowTable().column(QStringLiteral("Field_Order_Kind"))->type.typingWidth();
    if (catalogue.kindDropDown) {
        kind.editor = grid::Editor::Combo;
        // Pipe-separated combo entries: unsorted, ascending, descending.
        kind.comboList = kUnsorted + QLatin1Char('|') + kAscending + QStringLiteral("|降序");
    }
    vsgField->setColumns({lead, chooserColumn("ID", QString(), 900, true),
                          chooserColumn("Name", QStringLiteral("字段名字"), 3600), flag,
                          chooserColumn("Key", QString(), 900, true), place, kind,
                          chooserColumn("Format", QStringLiteral("格式"), 900, true)});
    // The lead column stays fixed while scrolling.
    vsgField->setFixedColumns(1);
    vsgField->setEditable(true);
    // Place and kind only on a shown field; the flag on every row.
    vsgField->setEditGuard([this](int row, int c) {
        // Rows outside m_list are never editable.
        if (row < 0 || row >= m_list.size())
            return false;
        if (c == ColFlag)
            return true;
        return (c == ColPlace || c == ColKind) && m_list.at(row).shown;
    });
    middle->addWidget(vsgField, 1);
    auto* side = new QVBoxLayout;
    const auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        side->addWidget(b);
        return b;
    };
    cmdUp = button(QStringLiteral("上移"), "cmdUp");
    cmdDown = button(QStringLiteral("下移"), "cmdDown");
    cmdSave = button(QStringLiteral("保存方案"), "cmdSave");
    cmdSaveas = button(QStringLiteral("另存方案"), "cmdSaveas");
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);
    chkHide = new QCheckBox(QStringLiteral("隐藏未选择字段"), this);
    chkHide->setObjectName(QStringLiteral("chkHide"));
    outer->addWidget(chkHide);
    cmdSave->setEnabled(false);

    connect(cmdUp, &QPushButton::clicked, this, &FieldChooser::moveUp);
    connect(cmdDown, &QPushButton::clicked, this, &FieldChooser::moveDown);
    connect(cmdSave, &QPushButton::clicked, this, &FieldChooser::save);
    connect(cmdSaveas, &QPushButton::clicked, this, &FieldChooser::saveAs);
    connect(chkHide, &QCheckBox::toggled, this, &FieldChooser::hideUnticked);
    connect(cboField, &QComboBox::activated, this, &FieldChooser::chooseScheme);
    connect(vsgField, &grid::Grid::cellChanged, this, &FieldChooser::cellEdited);
    connect(vsgField, &grid::Grid::currentCellChanged, this, &FieldChooser::cellEntered);

    // Default name prompt; saveAs does nothing when askName is empty.
    askName = [this]() -> std::optional<dialogs::SchemeNamePrompt::Answer> {
        dialogs::SchemeNamePrompt prompt(this);
        prompt.exec();
        return prompt.answer();
    };
    showList();
}

void FieldChooser::showList()
{
    // Saves the previous busy state so nested calls restore it rather than clearing it.
    const bool was = m_busy;
    m_busy = true;
    grid::Grid::UpdateBlock block(vsgField);
    vsgField->setRowCount(m_list.size());
    for (int r = 0; r < m_list.size(); ++r) {
        const SchemeField& f = m_list.at(r);
        vsgField->setValue(r, ColId, f.expression);
        vsgField->setValue(r, ColName, f.name);
        vsgField->setChecked(r, ColFlag, f.shown);
        vsgField->setValue(r, ColKey, f.key);
        // Place 0 means unsorted and shows as an empty cell.
        vsgField->setValue(r, ColPlace, f.place > 0 ? QString::number(f.place) : QString());
        vsgField->setValue(r, ColKind, f.kind);
        vsgField->setValue(r, ColFormat, f.format);
        // Hidden rows are looked up by field key, so they stay hidden after rows move.
        vsgField->setRowHidden(r, m_hidden.contains(f.key));
    }
    m_busy = was;
}

void FieldChooser::hideUnticked()
{
    // Ticks changed afterwards leave the rows as they are until the next click.
    m_hidden.clear();
    if (chkHide->isChecked())
        for (int r = 0; r < m_list.size(); ++r)
            if (!m_list.at(r).shown)
                m_hidden.insert(m_list.at(r).key);
    showList();
}

void FieldChooser::load()
{
    // Resets to the catalogue's fields and clears the unsaved-change state before the schemes are
    // read.
    m_list = FieldList(m_catalogue);
    showList();
    m_changed = false;
    cmdSave->setEnabled(false);
    loadSchemeList(0);
}

void FieldChooser::loadSchemeList(int select)
{
    const bool was = m_busy;
    m_busy = true;
    cboField->clear();
    const auto store = core::SessionStore<FieldSchemeStore>();
    const auto list = core::Reported(this, [&] { return store.schemesOrDefault(m_catalogue.programName, m_list); });
    if (list)
        for (const SchemeEntry& e : *list)
            cboField->addItem(e.name, e.id);
    // A nonzero id only reselects that scheme; m_list already holds its fields after saveAs. An id
    // that is not found leaves no selection.
    if (select != 0) {
        cboField->setCurrentIndex(cboField->findData(select));
        m_busy = was;
        return;
    }
    m_busy = was;
    // Busy is restored first; then the first scheme, if there is one, is loaded into the grid.
    if (cboField->count() > 0) {
        cboField->setCurrentIndex(0);
        loadScheme();
    }
}

void FieldChooser::chooseScheme(int index)
{
    // Ignores activations while the combo is being filled, and the -1 index.
    if (m_busy || index < 0)
        return;
    cboField->setCurrentIndex(index);
    loadScheme();
}

void FieldChooser::loadScheme()
{
    const int id = cboField->currentData().toInt();
    const auto store = core::SessionStore<FieldSchemeStore>();
    const auto rows = core::Reported(this, [&] { return store.fields(id); });
    if (!rows || rows->empty())
        return;  // the grid keeps the rows it has
    // Fields the catalogue no longer offers are reported and left out; if none remain, the current
    // list stays.
    MatchedScheme matched = MatchScheme(m_catalogue, *rows);
    if (!matched.droppedKeys.isEmpty())
        ui::warning(this, m_caption,
                    QStringLiteral("方案中以下字段已不再提供,未载入:") + matched.droppedKeys.join(QStringLiteral(", ")));
    if (matched.fields.empty())
        return;
    m_list = std::move(matched.fields);
    showList();
}

void FieldChooser::markChanged()
{
    m_changed = true;
    cmdSave->setEnabled(true);
}

void FieldChooser::editShown(int row, bool on)
{
    // When setShown refuses, the message says the shown fields cannot be empty. Redrawing puts the
    // untick in the grid back.
    if (!m_list.setShown(row, on)) {
        showList();
        ui::critical(this, m_caption, QStringLiteral("显示字段选择不能为空!"));
        return;
    }
    showList();
    markChanged();
}

void FieldChooser::editPlace(int row, const QString& text)
{
    // The unsorted text maps to 0; other text is trimmed and parsed, so " 2 " gives 2 and
    // non-numbers give 0.
    m_list.setPlace(row, text == kUnsorted ? 0 : text.trimmed().toInt());
    showList();
    markChanged();
}

void FieldChooser::editKind(int row, const QString& text)
{
    m_list.setKind(row, text);
    showList();
    markChanged();
}

void FieldChooser::cellEdited(int row, int column)
{
    if (m_busy || row < 0 || row >= m_list.size())
        return;
    switch (column) {
    case ColFlag: editShown(row, vsgField->isChecked(row, ColFlag)); break;
    case ColPlace: editPlace(row, vsgField->text(row, ColPlace)); break;
    case ColKind: editKind(row, vsgField->text(row, ColKind)); break;
    // Edits to any other column are undone by redrawing from m_list.
    default: showList(); break;
    }
}

void FieldChooser::cellEntered(int row, int column)
{
    // The place combo offers the choices m_list computes for that row, and only on shown rows.
    if (row >= 0 && row < m_list.size() && column == ColPlace && m_list.at(row).shown)
        vsgField->setCellComboList(row, ColPlace, m_list.placeChoices(row).join(QLatin1Char('|')));
}

void FieldChooser::moveUp()
{
    const int r = vsgField->currentRow();
    if (!m_list.moveUp(r))
        return;
    showList();
    // Keeps the moved row current; the column is at least 1 so the fixed lead column is never
    // selected.
    vsgField->setCurrentCell(r - 1, std::max(1, vsgField->currentColumn()));
    markChanged();
}

void FieldChooser::moveDown()
{
    const int r = vsgField->currentRow();
    if (!m_list.moveDown(r))
        return;
    showList();
    vsgField->setCurrentCell(r + 1, std::max(1, vsgField->currentColumn()));
    markChanged();
}

void FieldChooser::save()
{
    // Nothing to save without a scheme or without an unsaved change.
    if (cboField->count() == 0 || !m_changed)
        return;
    const auto store = core::SessionStore<FieldSchemeStore>();
    // Any user may save into any offered scheme; its name and owner stay.
    const Result<int> saved =
        store.save(cboField->currentData().toInt(), m_catalogue.programName, cboField->currentText(), QString(), m_list);
    if (!saved) {
        core::ReportWriteError(this, m_caption, saved.error());
        return;
    }
    m_changed = false;
    cmdSave->setEnabled(false);
    ui::information(this, m_caption, QStringLiteral("字段方案修改保存成功!"));
}

void FieldChooser::saveAs()
{
    if (cboField->count() == 0 || !askName)
        return;
    const auto answer = askName();
    if (!answer)
        return;
    // An empty owner stores the scheme for all users; otherwise it belongs to the session user.
    const QString owner = answer->allUsers ? QString() : Session::current().strUserID;
    const auto store = core::SessionStore<FieldSchemeStore>();
    const Result<int> saved = store.save(0, m_catalogue.programName, answer->name, owner, m_list);
    if (!saved) {
        core::ReportWriteError(this, m_caption, saved.error());
        return;
    }
    ui::information(this, m_caption, QStringLiteral("方案另存成功!"));
    // Reselects the new scheme by its id without reloading it, since m_list already holds its
    // fields.
    loadSchemeList(*saved);
}

} // namespace k7::analysis
