/*
 * Shows and edits the order's versions, the letters that lines use to name their material, in a
 * grid with pick, remove and new-material buttons. Picked materials get the next free letter;
 * afterwards the letter, the new flag and the remark can be edited. Every change rebuilds the
 * lines part's version list. Removing a letter that lines use also clears it from those lines and
 * marks the lines as changed. fill writes rows under a loading scope, so cellChanged skips them.
 */
#include "orders/OrderVersionsPart.h"
#include "orders/OrderEditor.h"
#include "orders/OrderLinesPart.h"

#include "core/RowScopes.h"
#include "lists/ListHooks.h"
#include "orders/data/OrderFields.h"
#include "platform/grid/Grid.h"
#include "platform/money/Money.h"
#include "platform/seams/Seams.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orders {

using k7::SqlFragment;
namespace grid = k7::grid;
namespace ui = k7::ui;
using Filling = k7::core::DocumentWindow::Loading;

OrderVersionsPart::OrderVersionsPart(OrderEditor& window) : OrderPart(window, parts::kVersions) {}

QGroupBox* OrderVersionsPart::build(QWidget* page)
{
    QGroupBox* box = nullptr;
    m_grid = addOrderGridBox(page, QStringLiteral("广告版本"), QStringLiteral("fraMaterial"), QStringLiteral("vsgMaterial"), box);
    m_grid->setColumns({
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
        {.key = "Remark", .headers = {"备注"}, .width = grid::twips(1680),
         .maxLength = orderVersionTable().column(QStringLiteral("Remark"))->type.typingWidth()},
    });
    m_grid->setEditable(true);
    // A letter that lines use stays as it is.
    m_grid->setEditGuard([this](int row, int c) {
        // A read-only window closes every cell. Columns other than Version pass here and are left
        // to their own editable flags.
        if (readOnly()) return false;
        const QString key = m_grid->columnKey(c);
        if (key.compare("Version", Qt::CaseInsensitive) != 0) return true;
        const QString letter = m_grid->text(row, c).trimmed().toUpper();
        // An empty letter may always be set. A Version cell whose letter a line uses, compared in
        // upper case, is closed: a row holding "b" stays fixed while any line refers to "B".
        if (letter.isEmpty()) return true;
        for (const OrderLine& l : doc().lines)
            if (l.version.toUpper() == letter) return false;
        return true;
    });
    connect(m_grid, &grid::Grid::cellChanged, this, &OrderVersionsPart::cellChanged);
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [box](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, box);
        b->setObjectName(name);
        return b;
    };
    m_pick = button(QStringLiteral("选择版本"), QStringLiteral("cmdMaterial_0"));
    m_remove = button(QStringLiteral("删除版本"), QStringLiteral("cmdMaterial_1"));
    m_newMaterial = button(QStringLiteral("新建版本"), QStringLiteral("cmdMaterial_2"));
    for (QPushButton* b : {m_newMaterial, m_pick, m_remove}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_pick, &QPushButton::clicked, this, &OrderVersionsPart::pickVersions);
    connect(m_remove, &QPushButton::clicked, this, &OrderVersionsPart::removeVersion);
    connect(m_newMaterial, &QPushButton::clicked, this, &OrderVersionsPart::newMaterial);
    // The new-material button shows only when the first character of the user's Material rights is
    // "1".
    m_newMaterial->setVisible(k7::core::GetProgramRights(QStringLiteral("Material"), &m_window).left(1) ==
                              QLatin1String("1"));
    return box;
}

void OrderVersionsPart::cellChanged(int row, int c)
{
    OrderDocument& d = doc();
    // Signals raised while filling are not edits, and a row past the last version is ignored.
    if (filling() || row < 0 || row >= int(d.versions.size())) return;
    OrderVersion& v = d.versions[size_t(row)];
    const QString key = m_grid->columnKey(c);
    if (key == "Version") {
        // The letter is trimmed and upper-cased, then written back to the cell under a loading
        // scope so the rewrite does not re-enter here. For example, " b" is stored and shown as
        // "B".
        v.version = m_grid->text(row, c).trimmed().toUpper();
        Filling quiet(m_window);
        m_grid->setValue(row, c, v.version);
    } else if (key == "New_Flag") {
        v.newFlag = m_grid->isChecked(row, c);
    } else if (key == "Remark") {
        v.remark = m_grid->text(row, c);
    }
    // Every handled edit is reported, and the lines' version list is rebuilt so their letter
    // choices follow the grid.
    changed();
    m_window.lines().rebuildVersionList();
}

void OrderVersionsPart::fill()
{
    Filling quiet(m_window);
    const OrderDocument& d = doc();
    m_grid->setRowCount(int(d.versions.size()));
    for (int r = 0; r < int(d.versions.size()); ++r) {
        const OrderVersion& v = d.versions[size_t(r)];
        m_grid->setValue(r, "Type_Code", v.typeCode);
        m_grid->setValue(r, "Material_ID", v.materialId);
        m_grid->setValue(r, "Version", v.version);
        m_grid->setValue(r, "Material_Name", v.materialName);
        // A length of zero shows as an empty cell.
        m_grid->setValue(r, "Length", v.length == k7::Held<int>(0) ? QVariant() : k7::heldValue(v.length));
        m_grid->setValue(r, "Length_Name", v.lengthName);
        m_grid->setValue(r, "Length_Remark", v.lengthRemark);
        m_grid->setValue(r, "New_Flag", v.newFlag ? 1 : 0);
        m_grid->setValue(r, "Remark", v.remark);
    }
    // Each refill also rebuilds the lines' version list, so picks and removals reach the line grid
    // too.
    m_window.lines().rebuildVersionList();
}

void OrderVersionsPart::lock()
{
    // "新建版本" too: a read-only window makes no new material either.
    for (QPushButton* b : {m_pick, m_remove, m_newMaterial}) b->setEnabled(false);
    m_grid->setEditable(false);
}

void OrderVersionsPart::focusRow(int row)
{
    // A negative row only gives the grid the focus.
    if (row >= 0) m_grid->setCurrentCell(row, m_grid->columnByKey("Version"));
    m_grid->setFocus();
}

void OrderVersionsPart::pickVersions()
{
    OrderDocument& d = doc();
    QVariantList ids;
    // The ids of the materials already in the order go into the pick query, together with the
    // product and the media type.
    for (const OrderVersion& v : d.versions) ids << v.materialId;
    const SqlFragment q = versionPickQuery(d.header.productId, d.header.mediaType, ids);
    auto a = m_window.pick(QStringLiteral("广告版本查询"), q, true);
    if (!a || a->isEmpty()) return;
    // Picked columns 0 to 4 become the material id, name, length, length name and length remark.
    // nextFreeVersion runs after each earlier pick has been pushed, so it sees the versions added
    // before it.
    for (const QStringList& row : *a) {
        OrderVersion v;
        v.version = nextFreeVersion(d);
        v.materialId = row.value(0).toLongLong();
        v.materialName = row.value(1);
        v.length = row.value(2).toInt();
        v.lengthName = row.value(3);
        v.lengthRemark = row.value(4);
        d.versions.push_back(v);
    }
    fill();
    changed();
}

void OrderVersionsPart::removeVersion()
{
    OrderDocument& d = doc();
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(d.versions.size())) {
        ui::information(&m_window, title(), QStringLiteral("请选择要删除的版本!"));
        return;
    }
    // The in-use check compares letters in upper case; an empty letter never counts as used.
    const QString letter = d.versions[size_t(row)].version.toUpper();
    const bool used = !letter.isEmpty() && std::any_of(d.lines.begin(), d.lines.end(), [&](const OrderLine& l) {
                          return l.version.toUpper() == letter;
                      });
    if (used) {
        // Removing a letter that lines use needs a Yes answer; any other answer leaves the
        // versions and the lines untouched.
        if (ui::question(&m_window, title(),
                         QStringLiteral("版本 ") + letter + QStringLiteral(" 已在广告排期中使用,您确定要删除吗?")) !=
            ui::Answer::Yes)
            return;
        // The lines change under another part's name, so they are refilled and marked changed
        // separately from this part.
        clearVersionInLines(d, letter);
        m_window.lines().fill();
        m_window.markLinesChanged();
    }
    // The version is erased only after its letter has been dealt with; the refill then shifts the
    // later rows up.
    d.versions.erase(d.versions.begin() + row);
    fill();
    changed();
}

void OrderVersionsPart::newMaterial()
{
    // The material record dialog of the media folder; the new material is
    // picked afterwards with "选择版本".
    if (auto dialog = k7::lists::FindRecordDialog(QStringLiteral("Material")))
        dialog(&m_window, k7::RecordRequest::newRecord());
}

} // namespace orders
