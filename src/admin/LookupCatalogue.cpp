/*
 * Lists the lookup tables of one kind and opens the chosen one in the summaries editor. The kind
 * picks the window's name and title and narrows the query through kindCondition. Open hands the
 * editor a key made of the table ID and table name joined by a tab.
 */
#include "admin/LookupCatalogue.h"

#include "admin/data/LookupTableStore.h"
#include "core/FilterFields.h"
#include "dialogs/SummariesEditor.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"

namespace k7::admin {

LookupCatalogue::LookupCatalogue(int kind, QWidget* parent) : dialogs::ListWindow(parent), m_kind(kind)
{
    // Only kind 0 picks the phrase names; every other value, not just 1, takes the category names.
    const bool phrases = kind == 0;
    setObjectName(phrases ? QStringLiteral("frm0803") : QStringLiteral("frm0804"));
    setWindowTitle(phrases ? QStringLiteral("常用摘要") : QStringLiteral("系统分类定义"));
    // Rights come from the menu command of each window; both log under the
    // editor's program so that the log viewer shows the editor's rows too.
    setProgramId(QStringLiteral("Summary"));
    using grid::twips;
    setListColumns({{.key = "Table_ID", .headers = {QStringLiteral("表代号")}, .width = twips(1200)},
                    {.key = "Table_Name", .headers = {QStringLiteral("表名称")}, .width = twips(1500)},
                    {.key = "Remark", .headers = {QStringLiteral("备注")}, .width = twips(900)}});
    // Table_ID and Table_Name get fixed shares of the width: a quarter and three tenths.
    setColumnShares({{QStringLiteral("Table_ID"), 0.25}, {QStringLiteral("Table_Name"), 0.3}});
    setQuery(LookupTableStore::listSelect(), LookupTableStore::kindCondition(kind));
    setOrderBy({{"Table_ID", "Table_ID"}, {"Table_Name", "Table_Name"}, {"Remark", "Remark"}});
    setOrder(QStringLiteral("Table_ID"));
    setKeyColumn(QStringLiteral("Table_ID"));
    core::FilterFieldTable fields;
    for (const auto& [id, name] : {std::pair{"Table_ID", "表代号"}, std::pair{"Table_Name", "表名称"}})
        fields << core::FilterFieldRow(QString::fromUtf8(id), QString::fromUtf8(name), QStringLiteral("STRING"));
    setFilterFields(fields, QStringLiteral("摘要信息查询"));
    setOpensMaximized(true);
    load();
}

void LookupCatalogue::openRecord()
{
    using C = core::ToolbarCommand;
    if (!allows(C::Edit) && !allows(C::ReadOnly))
        return;
    if (!dataRowCurrent()) {
        ui::information(this, caption(), QStringLiteral("请选择要编辑的记录!"));
        return;
    }
    const int row = grid()->currentRow();
    // For example, table ID T01 named 区域 gives the key "T01\t区域".
    const QString key = grid()->text(row, QStringLiteral("Table_ID")) + QLatin1Char('\t')
                        + grid()->text(row, QStringLiteral("Table_Name"));
    {
        // The editor rewrites the lookup table, not the catalogue: nothing to re-read.
        dialogs::SummariesEditor editor(key, allows(C::ReadOnly), this);
        // The enclosing block destroys the editor before focus returns to the grid.
        editor.exec();
    }
    grid()->setFocus();
}

} // namespace k7::admin
