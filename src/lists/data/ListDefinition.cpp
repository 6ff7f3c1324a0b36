/*
 * Reads and writes list definitions (one program's row, its columns and its filters, all keyed by
 * Program_ID). It turns a definition into a list's query, rows, subtotals and totals, and deletes
 * a listed record through a named routine. ReadDefinition fills a ListDefinition, and
 * GenericListStore takes it with the user's context to build its condition once. query, fetch and
 * buildRows then give the rows that the list shows. For deletes, remove turns the typed key into a
 * value with KeyValue and passes it to DeleteRecord, which picks a routine with findRoutine and
 * runs it inside one transaction.
 */
#include "lists/data/ListDefinition.h"

#include "core/DbHelpers.h"
#include "core/RowScopes.h"
#include "platform/store/RecordTable.h"

#include <QHash>
#include <QRegularExpression>

namespace k7::lists {

// Parses a comma-separated list of column numbers. Empty items and items that are not integers are
// dropped, so "3, x,,5" gives [3, 5]. Zero and negative numbers are kept, and the callers filter
// them out.
QList<int> ColumnList(const QString& text)
{
    QList<int> out;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        if (ok)
            out.append(n);
    }
    return out;
}

namespace {

// The filter table's ordering column is written quoted wherever it is used in SQL.
const QString kRow = QStringLiteral("\"row\"");

} // namespace

// The mapping is built once, on the first call, and the same static instance is shared by every
// later read, judge and insert.
const RecordTable<ListDefinition>& templateTable()
{
    using D = ListDefinition;
    static const RecordTable<D> t(QStringLiteral("sys_Template"), {
        col(&D::programId, "Program_ID", RawText(30)).named(u"功能代号"),
        col(&D::programName, "Program_Name", RawText(40)).named(u"功能名称"),
        col(&D::sql, "SQL", RawText(2000)).named(u"查询语句"),
        col(&D::sqlWhere, "SQLWhere", RawText(2000)).named(u"条件语句"),
        col(&D::clientField, "ClientField", RawText(50)).named(u"客户字段"),
        col(&D::vendorField, "VendorField", RawText(50)).named(u"供应商字段"),
        col(&D::marketField, "MarketField", RawText(50)).named(u"市场字段"),
        col(&D::mediaField, "MediaField", RawText(50)).named(u"媒体字段"),
        col(&D::projectField, "ProjectField", RawText(50)).named(u"项目字段"),
        col(&D::mediaTypeField, "MediaTypeField", RawText(50)).named(u"媒体类型字段"),
        col(&D::keyType, "KeyType", Integer(NumberRange::smallInt())).named(u"关键字类型"),
        col(&D::keyCol, "KeyCol", Integer()).named(u"主键字列"),
        col(&D::logCol, "LogCol", RawText(40)).named(u"日志对应列"),
        col(&D::delSql, "DelSQL", RawText(200)).named(u"删除语句"),
        col(&D::delMulit, "DelMulit", Integer(NumberRange::smallInt())).named(u"多选删除"),
        col(&D::cols, "Cols", Integer()).named(u"表格列数"),
        col(&D::status, "Status", Digits(RawText(20))).named(u"初始状态"),
        col(&D::orderField, "OrderField", RawText(50)).named(u"排序字段"),
        col(&D::subCol, "SubCol", RawText(50)).named(u"分组字段"),
        col(&D::subField, "SubField", RawText(50)).named(u"小计字段"),
        col(&D::subType, "SubType", RawText(50)).named(u"小计类型"),
        col(&D::totalField, "TotalField", RawText(50)).named(u"合计字段"),
        col(&D::totalType, "TotalType", RawText(50)).named(u"合计类型"),
        col(&D::extendCol, "ExtendCol", Integer()).named(u"末行扩充"),
        col(&D::dataStatus, "DataStatus", Integer()).named(u"查询后显示"),
        col(&D::frozenCol, "FrozenCol", Integer()).named(u"固定列数"),
    });
    return t;
}

// Col is the column's place, numbered by the write.
const RecordTable<ListColumn>& columnTable()
{
    using C = ListColumn;
    static const RecordTable<C> t(QStringLiteral("sys_Template_Col"), {
        col(&C::col, "Col", Integer()).readOnly(),
        col(&C::key, "Col_Key", RawText(50)).named(u"列关键字"),
        col(&C::format, "Col_Format", RawText(50)).named(u"列显示格式"),
        col(&C::field, "Col_Field", RawText(200)).named(u"列表达式"),
        col(&C::width, "Col_Width", Integer()).named(u"列宽度"),
        col(&C::hidden, "Col_Hide", Flag()),
        col(&C::text, "Col_Text", RawText(50)).named(u"列标题"),
        col(&C::dataType, "Col_DataType", Integer()).named(u"数据类型"),
        col(&C::alignment, "Col_Alignment", Integer(NumberRange::smallInt())).named(u"对齐"),
    });
    return t;
}

// row is the filter's place, numbered by the write.
const RecordTable<ListFilterField>& filterTable()
{
    using F = ListFilterField;
    static const RecordTable<F> t(QStringLiteral("sys_Filter"), {
        col(&F::row, "row", Integer()).readOnly(),
        col(&F::fieldId, "Field_ID", RawText(500)).named(u"字段/表达式"),
        col(&F::fieldName, "Field_Name", RawText(50)).named(u"显示名称"),
        col(&F::fieldType, "Field_Type", RawText(10)).named(u"字段类型"),
        col(&F::comboSql, "Combo_SQL", RawText(2000)).named(u"下拉框SQL语句"),
        col(&F::comboList, "Combo_List", RawText(2000)).named(u"下拉框列表"),
        col(&F::sqlHelp, "SQL_Help", RawText(2000)).named(u"辅助查询SQL语句"),
        col(&F::sqlExists, "SQL_Exists", RawText(2000)).named(u"子查询条件"),
        col(&F::conditionType, "Condition_Type", RawText(10)).named(u"缺省条件类型"),
        col(&F::allowEmpty, "Allow_Empty", Flag()),
        col(&F::allowMulit, "Allow_Mulit", Flag()),
        col(&F::defaultFlag, "Field_Default_Flag", Integer(NumberRange::smallInt())).named(u"条件1缺省设置"),
        col(&F::defaultValue, "Field_Default", RawText(500)).named(u"条件1缺省条件选项"),
        col(&F::defaultFlag1, "Field_Default_Flag1", Integer(NumberRange::smallInt())).named(u"条件2缺省设置"),
        col(&F::defaultValue1, "Field_Default1", RawText(500)).named(u"条件2缺省条件选项"),
    });
    return t;
}

// Runs the statement inside a transaction that is rolled back whether or not the select succeeded.
// The result only tells whether the database accepts the statement, and the rows it reads are
// discarded.
Status TryStatement(Database& db, const SqlFragment& statement)
{
    DbError e;
    if (!db.begin(&e))
        return StoreError::database(e);
    Recordset rs;
    const bool read = db.select(statement.text, statement.params, rs, &e);
    db.rollback();
    if (!read)
        return StoreError::database(e);
    return ok();
}

// Reads the program's row first, and a program with no row gives the missing error before any
// column is read. Columns come back ordered by Col, and filters ordered by row only when
// withFilters is set. Without filters, out.filters stays as default-constructed.
Result<ListDefinition> ReadDefinition(Database& db, const QString& programId, bool withFilters)
{
    ListDefinition out;
    Recordset rs;
    DbError e;
    if (!db.select(QStringLiteral("Select * From sys_Template Where Program_ID=?"), {programId}, rs, &e))
        return StoreError::database(e);
    if (rs.empty())
        return StoreError::missing();
    // Only the first row is read, so a second row with the same Program_ID is ignored.
    templateTable().read(rs, 0, out);

    Recordset cols;
    if (!db.select(QStringLiteral("Select * From sys_Template_Col Where Program_ID=? Order By Col"), {programId}, cols,
                   &e))
        return StoreError::database(e);
    out.columns = columnTable().readAll(cols);
    if (!withFilters)
        return out;

    Recordset fs;
    if (!db.select(QStringLiteral("Select * From sys_Filter Where Program_ID=? Order By ") + kRow, {programId}, fs, &e))
        return StoreError::database(e);
    out.filters = filterTable().readAll(fs);
    return out;
}

bool DefinitionExists(Database& db, const QString& programId)
{
    // Any stored row for the program counts as existing, whatever its contents.
    return db.scalar(QStringLiteral("Select Count(*) From sys_Template Where Program_ID=?"), {programId}).toInt() > 0;
}

// Every value is judged before any delete runs, so a refusal returns before the stored definition
// is touched. The program's rows in all three tables are then deleted and inserted again. Col and
// row are renumbered from 1 in list order, so columns read from places 2, 5 and 9 are written back
// as 1, 2 and 3.
bool WriteDefinition(Database& db, const ListDefinition& d, DbError* error)
{
    // What a column could not hold is refused before anything is written; a
    // stored row that could not be read keeps its lost connection.
    const auto refuse = [error](const Status& s) {
        if (!s && error)
            *error = DbError{s.error().text, {}, s.error().connectionLost};
        return !s;
    };
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    // What the stored rows hold unchanged was not typed now: the program's
    // row, a column or a filter by the place it was read from (whatever it
    // holds now, wherever it stands), a new one by none.
    // A place that cannot be read names no stored row: judged as typed.
    const auto readFrom = [&](const QString& place, const Held<int>& at) {
        return at.isHeld() && *at > 0 ? SqlFragment(QStringLiteral("Program_ID = ? AND %1 = ?").arg(place), {d.programId, *at})
                                      : SqlFragment();
    };
    // The program's own row is matched by Program_ID alone, so it is judged against whatever row
    // the program has stored.
    const auto judgedTemplate = templateTable().judge(d, db, SqlFragment(QStringLiteral("Program_ID = ?"), {d.programId}));
    if (refuse(statusOf(judgedTemplate)))
        return false;
    std::vector<Judged<ListColumn>> columns;
    for (const ListColumn& c : d.columns) {
        const auto j = columnTable().judge(c, db, readFrom(QStringLiteral("Col"), c.col));
        if (refuse(statusOf(j)))
            return false;
        columns.push_back(*j);
    }
    std::vector<Judged<ListFilterField>> filters;
    for (const ListFilterField& f : d.filters) {
        const auto j = filterTable().judge(f, db, readFrom(kRow, f.row));
        if (refuse(statusOf(j)))
            return false;
        filters.push_back(*j);
    }
    // Deletes run only after every judge call has finished, because judge may read the very rows
    // these statements remove.
    for (const char* table : {"sys_Template", "sys_Template_Col", "sys_Filter"}) {
        if (!db.exec(QStringLiteral("Delete From %1 Where Program_ID=?").arg(QLatin1String(table)), {d.programId}, error))
            return false;
    }
    const UserContext none;
    const auto run = [&](const SqlFragment& f) { return db.exec(f.text, f.params, error); };
    // Each value as judged: what only a stored row held is written back so.
    if (!run(judgedTemplate->insert(none)))
        return false;
    // n restarts for each table because the Col and row numbers are per program, each counted from
    // 1.
    int n = 0;
    for (const Judged<ListColumn>& c : columns)
        if (!run(c.insert(none, {{QStringLiteral("Program_ID"), d.programId}, {QStringLiteral("Col"), ++n}})))
            return false;
    n = 0;
    for (const Judged<ListFilterField>& f : filters)
        if (!run(f.insert(none, {{QStringLiteral("Program_ID"), d.programId},
                                 {QStringLiteral("Filter_Type"), QStringLiteral("")}, {QStringLiteral("row"), ++n}})))
            return false;
    return tx.commit(error);
}

// Key type 0 keeps the text as the key. Otherwise the whole part of LeadingAmount is used when it
// is held, so "12,345" gives the number 12345. When no whole part is held, the text is used as it
// stands.
QVariant KeyValue(const Held<int>& keyType, const QString& keyText)
{
    // A key type that cannot be read gives the key as typed, never a number.
    if (keyType.isUnread() || *keyType == 0)
        return keyText;
    // LeadingAmount reads what it can hold, else 0: never a mark.
    const Held<int64_t> key = LeadingAmount(keyText).wholePart();
    return key.isHeld() ? QVariant(static_cast<qlonglong>(*key)) : QVariant(keyText);
}

// The log column numbers are 1-based, and numbers of zero or less are skipped. For "1,3", headers
// (Code, Name, Date) and cells (A1, x, d) give "Code[A1],Date[d]". A number past the end of either
// list yields an empty header or cell, because QStringList::value returns an empty string there.
QString LogDescription(const QString& logCol, const QStringList& headers, const QStringList& cells)
{
    QStringList parts;
    for (int c : ColumnList(logCol)) {
        if (c <= 0)
            continue;
        parts << headers.value(c - 1) + QLatin1Char('[') + cells.value(c - 1) + QLatin1Char(']');
    }
    return parts.join(QLatin1Char(','));
}

// Spaces, tabs and commas are removed first, then only the leading number is parsed, with at most
// four decimals. " -1,234.56789x" becomes "-1234.56789x", and "-1234.5678" is parsed from it. Text
// with no leading number leaves the default Money.
Money LeadingAmount(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char(','));
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d{0,4}|\\.\\d{1,4})"));
    const auto m = lead.match(t);
    Money out;
    if (m.hasMatch())
        Money::parse(m.captured(0), &out);
    return out;
}

// ---------------------------------------------------------------- store

GenericListStore::GenericListStore(ListDefinition def, UserContext user)
    : m_def(std::move(def)), m_user(std::move(user))
{
    // The condition is fixed for the store's lifetime, so a change in the user's scopes needs a
    // new store.
    m_condition = baseCondition();
    // The list starts in the definition's order and ascending direction until setOrder replaces
    // them.
    m_order = m_def.orderField;
}

// Starts from the definition's own where text. Each scope field that is set and restricts the user
// is appended in this order: client, market, media type, vendor, media. The first one appended
// opens with " Where " only when the where text is empty, and later ones use " And ". With an
// empty where text and client and market both restricted, the result is " Where <client> And
// <market> ".
SqlFragment GenericListStore::baseCondition() const
{
    SqlFragment where(m_def.sqlWhere);
    // A scope the user sees whole adds nothing.
    const auto add = [&](const QString& field, SqlFragment (*condition)(const UserContext&, const QString&)) {
        if (field.trimmed().isEmpty())
            return;
        const SqlFragment scope = condition(m_user, field);
        if (scope.isEmpty())
            return;
        where += where.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" And ");
        where += scope;
        where += QStringLiteral(" ");
    };
    add(m_def.clientField, [](const UserContext& u, const QString& f) { return core::ClientScopeCondition(u, f); });
    add(m_def.marketField, core::MarketScopeCondition);
    add(m_def.mediaTypeField, core::MediaTypeScopeCondition);
    add(m_def.vendorField, [](const UserContext& u, const QString& f) { return core::VendorScopeCondition(u, f); });
    add(m_def.mediaField, core::MediaScopeCondition);
    return where;
}

// Replaces the whole ordering, so the definition's order field no longer applies after a header
// sort.
void GenericListStore::setOrder(const QString& expression, bool descending)
{
    m_order = expression;
    m_desc = descending;
}

// The query is the definition's SQL, a space, then the where text with its parameters. An Order By
// clause is added only when an order expression exists, so m_desc has no effect without one.
SqlFragment GenericListStore::query() const
{
    SqlFragment q(m_def.sql + QStringLiteral(" "));
    q += m_condition;
    if (!m_order.isEmpty())
        q += QStringLiteral(" Order By ") + m_order + (m_desc ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    return q;
}

// Only a select failure becomes an error. Any recordset the select returns, even an empty one,
// goes on to buildRows.
Result<std::vector<ListRow>> GenericListStore::fetch(Database& db) const
{
    const SqlFragment q = query();
    Recordset rs;
    DbError e;
    if (!db.select(q.text, q.params, rs, &e))
        return StoreError::database(e);
    return buildRows(rs);
}

// Cells follow the definition's columns, not the recordset's. A column whose key names no field in
// the recordset gets empty cells.
std::vector<ListRow> GenericListStore::buildRows(const Recordset& rs) const
{
    const int n = static_cast<int>(m_def.columns.size());
    std::vector<int> fieldOf(static_cast<size_t>(n), -1);
    for (int c = 0; c < n; ++c)
        fieldOf[static_cast<size_t>(c)] = rs.indexOf(m_def.columns[static_cast<size_t>(c)].key);

    // Turns the 1-based column numbers into 0-based indexes and drops any outside 1..n. With three
    // columns, "0,2,7" gives [1].
    const auto valid = [n](const QList<int>& list) {
        QList<int> out;
        for (int c : list)
            if (c >= 1 && c <= n)
                out.append(c - 1);
        return out;
    };
    const QList<int> groupCols = valid(ColumnList(m_def.subCol));
    const QList<int> subCols = valid(ColumnList(m_def.subField));
    const QList<int> totalCols = valid(ColumnList(m_def.totalField));
    const bool subtotals = hasSubtotals();
    const bool total = hasTotal();

    std::vector<ListRow> rows;
    rows.reserve(static_cast<size_t>(rs.size()) + 2);
    // Both sum vectors hold one slot per column, but only the slots named in subCols or totalCols
    // are ever added to.
    std::vector<Money> subSums(static_cast<size_t>(n)), totalSums(static_cast<size_t>(n));

    // A sum row has n empty cells, with its label in the first cell when there is at least one
    // column. It carries every column's sums plus the list of columns that were summed.
    const auto sumRow = [n](ListRow::Kind kind, const QString& label, const std::vector<Money>& sums,
                            const QList<int>& cols) {
        ListRow r;
        r.kind = kind;
        r.cells = QStringList();
        for (int c = 0; c < n; ++c)
            r.cells << QString();
        if (n > 0)
            r.cells[0] = label;
        r.sums = sums;
        r.summed = cols;
        return r;
    };

    // Every non-empty group key starts with a tab, so the first row's key never equals this
    // starting value. A recordset with no group columns gives an empty key, which also differs
    // from it.
    QString previous = QStringLiteral("$%*&@#_");
    for (int i = 0; i < rs.size(); ++i) {
        ListRow r;
        for (int c = 0; c < n; ++c) {
            const int f = fieldOf[static_cast<size_t>(c)];
            r.cells << (f >= 0 ? rs.text(i, f) : QString());
        }
        // A group change closes the previous group before the current row is added. For group
        // values A, A, B the rows come out as A, A, subtotal of both A rows, B, subtotal of B,
        // then the total.
        if (subtotals) {
            QString key;
            for (int c : groupCols)
                key += QLatin1Char('\t') + r.cells.at(c);
            if (key != previous) {
                previous = key;
                if (i > 0) {
                    rows.push_back(sumRow(ListRow::Subtotal, QStringLiteral("小计:"), subSums, subCols));
                    std::fill(subSums.begin(), subSums.end(), Money());
                }
            }
        }
        // The row is added to the sums after the group check, so it counts toward its own group
        // and not toward the group just closed.
        for (int c : subCols)
            subSums[static_cast<size_t>(c)] += LeadingAmount(r.cells.at(c));
        for (int c : totalCols)
            totalSums[static_cast<size_t>(c)] += LeadingAmount(r.cells.at(c));
        rows.push_back(std::move(r));
    }
    // The last group is closed after the loop. When subtotals are on, this row is added even for
    // an empty recordset, with all sums at zero.
    if (subtotals)
        rows.push_back(sumRow(ListRow::Subtotal, QStringLiteral("小计:"), subSums, subCols));
    if (total)
        rows.push_back(sumRow(ListRow::Total, QStringLiteral("合计:"), totalSums, totalCols));
    return rows;
}

// ---------------------------------------------------------------- deletes

Status GenericListStore::remove(Database& db, const QString& keyText) const
{
    // A routine failure whose text equals the missing error's text is reported as missing. Every
    // other failure is reported as a database error.
    DbError e;
    if (!DeleteRecord(db, m_def.delSql, KeyValue(m_def.keyType, keyText), &e))
        return e.text == StoreError::missing().text ? StoreError::missing() : StoreError::database(e);
    return ok();
}

namespace {

// Registered routines are keyed by the trimmed, upper-cased name, so lookups match regardless of
// case and surrounding spaces.
QHash<QString, DeleteRoutine>& routines()
{
    static QHash<QString, DeleteRoutine> r;
    return r;
}

// Matches only the bare "Delete From <table> Where <column>=" form, with nothing after the '='.
// The key is supplied later as the bound parameter.
bool plainDelete(const QString& delSql, QString* table, QString* column)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*Delete\\s+From\\s+(\\w+)\\s+Where\\s+(\\w+)\\s*=\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(delSql);
    if (!m.hasMatch())
        return false;
    *table = m.captured(1);
    *column = m.captured(2);
    return true;
}

// "Where <column>=?", or through the row that refers to the record.
QString refCondition(const DeletionCheck::Ref& ref)
{
    // A reference with a via table matches through a subquery: " Where <column> In (Select <via
    // key> From <via table> Where <via column>=?)".
    if (ref.via.table.isEmpty())
        return QStringLiteral(" Where %1=?").arg(ref.column);
    return QStringLiteral(" Where %1 In (Select %2 From %3 Where %4=?)")
        .arg(ref.column, ref.via.key, ref.via.table, ref.via.column);
}

// Steps run in a fixed order: lock the record, lock the rows that deletes reach through, refuse if
// the record's own condition holds, refuse if any refusing table references it, delete the
// dependent rows in listed order, then delete the record. Any failure returns false before the
// next step, and the caller's transaction is not committed.
bool runCheck(Database& db, const DeletionCheck& check, const QVariant& key, DbError* error)
{
    // The record first, then the rows its own rows come through: a child
    // saved meanwhile under either (holding it) is committed and seen, or
    // waits and finds its parent gone.
    const QString hold = db.dialect().forUpdate();
    DbError read;
    if (!db.scalar(QStringLiteral("Select %1 From %2 Where %1=?").arg(check.keyColumn, check.table) + hold, {key}, &read)
             .isValid()) {
        // Gone meanwhile (or unreadable): nothing of it, nor any row under
        // its key, is deleted, and the list is told so.
        if (error)
            *error = read.isSet() ? read : DbError{StoreError::missing().text, {}, false};
        return false;
    }
    for (const auto& ref : check.deletedWith) {
        if (ref.via.table.isEmpty())
            continue;
        Recordset held;
        if (!db.select(QStringLiteral("Select %1 From %2 Where %3=?").arg(ref.via.key, ref.via.table, ref.via.column) +
                           hold,
                       {key}, held, error))
            return false;
    }
    // refusedWhen is SQL tested against the record itself, for example "Status<>0". Any matching
    // count refuses the delete with the in-use text.
    if (!check.refusedWhen.isEmpty()) {
        const QVariant hit = db.scalar(QStringLiteral("Select Count(*) From %1 Where %2=? And (%3)")
                                           .arg(check.table, check.keyColumn, check.refusedWhen),
                                       {key}, error);
        if (error && error->isSet())
            return false;
        if (hit.toInt() > 0) {
            if (error)
                error->text = kInUseText;
            return false;
        }
    }
    // Any referencing row in a refusing table, counted directly or through its via table, stops
    // the delete before anything is removed.
    for (const auto& ref : check.refusedBy) {
        const QVariant hit =
            db.scalar(QStringLiteral("Select Count(*) From %1").arg(ref.table) + refCondition(ref), {key}, error);
        if (error && error->isSet())
            return false;
        if (hit.toInt() > 0) {
            if (error)
                error->text = kInUseText;
            return false;
        }
    }
    // Rows reached through another are deleted before that one (listed first).
    for (const auto& ref : check.deletedWith) {
        if (!db.exec(QStringLiteral("Delete From %1").arg(ref.table) + refCondition(ref), {key}, error))
            return false;
    }
    return db.exec(QStringLiteral("Delete From %1 Where %2=?").arg(check.table, check.keyColumn), {key}, error);
}

} // namespace

// Each entry names a routine, then gives the record's table and key column, the references that
// refuse the delete, the rows deleted with the record, and an optional condition on the record
// that refuses it. The list is built once and matched by name, ignoring case.
const std::vector<std::pair<QString, DeletionCheck>>& DeletionChecks()
{
    using R = DeletionCheck::Ref;
    static const std::vector<std::pair<QString, DeletionCheck>> checks = {
        {QStringLiteral("dt_deleteClient_withcheck"),
         {"crm_Client", "Client_ID",
          {R{"ad_Order", "Client_ID"}, R{"ad_Keep", "Client_ID"}, R{"fa_Client_Balance", "Client_ID"},
           R{"fa_Client_Alter", "Client_ID"}, R{"fa_Client_Bad", "Client_ID"}, R{"fa_Client_Invoice", "Client_ID"},
           R{"ad_Group", "Client_ID"},
           // The client's products go with it only where each could go by itself.
           R{"ad_Order", "Product_ID", {"m_Product", "Product_ID", "Client_ID"}},
           R{"ad_Keep", "Product_ID", {"m_Product", "Product_ID", "Client_ID"}},
           R{"m_Material", "Product_ID", {"m_Product", "Product_ID", "Client_ID"}},
           R{"ad_Group", "Product_ID", {"m_Product", "Product_ID", "Client_ID"}}},
          {R{"crm_Contact", "Client_ID"}, R{"crm_Visit", "Client_ID"}, R{"crm_File", "Client_ID"},
           R{"crm_Client_Quote", "Chance_ID", {"crm_Client_Chance", "ID", "Client_ID"}},
           R{"crm_Client_Chance", "Client_ID"}, R{"crm_Client_Change", "Client_ID"}, R{"Security_Client", "Client_ID"},
           R{"m_Product", "Client_ID"}}}},
        {QStringLiteral("dt_deleteProduct_withcheck"),
         {"m_Product", "Product_ID",
          {R{"ad_Order", "Product_ID"}, R{"ad_Keep", "Product_ID"}, R{"m_Material", "Product_ID"},
           R{"ad_Group", "Product_ID"}},
          {}}},
        {QStringLiteral("dt_deleteVendor_withcheck"),
         {"sms_Vendor", "Vendor_ID",
          {R{"ad_Order_Detail", "Vendor_ID"}, R{"ad_Purchase", "Vendor_ID"}, R{"s_Daypart", "Vendor_ID"},
           R{"s_Ratecard", "Vendor_ID"}, R{"s_Package", "Vendor_ID"}, R{"fa_Vendor_Balance", "Vendor_ID"},
           R{"fa_Vendor_App", "Vendor_ID"}, R{"fa_Vendor_Alter", "Vendor_ID"}, R{"ad_Order", "Vendor_ID"}},
          {R{"sms_Contact", "Vendor_ID"}, R{"sms_Visit", "Vendor_ID"}, R{"sms_File", "Vendor_ID"},
           R{"sms_Vendor_Change", "Vendor_ID"}, R{"m_Media_Vendor", "Vendor_ID"}, R{"Security_Vendor", "Vendor_ID"}}}},
        {QStringLiteral("dt_DeleteVendorAlter_withcheck"),
         {"fa_Vendor_Alter", "Alter_ID", {}, {R{"fa_Vendor_Alter_Detail", "Alter_ID"}}, "Status<>0"}},
        {QStringLiteral("dt_deleteMaterial"),
         {"m_Material", "Material_ID", {R{"ad_Order_Material", "Material_ID"}},
          {R{"m_Material_Attach", "Material_ID"}}}},
        {QStringLiteral("dt_deleteMedia"),
         {"m_Media", "Media_ID",
          {R{"s_Daypart", "Media_ID"}, R{"s_Ratecard", "Media_ID"}, R{"s_Package", "Media_ID"},
           R{"ad_Order_Detail", "Media_ID"}},
          {R{"m_Media_Vendor", "Media_ID"}, R{"m_Media_Length", "Media_ID"}, R{"m_Media_Market", "Media_ID"},
           R{"Security_Media", "Media_ID"}}}},
        {QStringLiteral("dt_deleteRatecard"),
         {"s_Ratecard", "Ratecard_ID", {}, {R{"s_Ratecard_Detail", "Ratecard_ID"}}}},
        {QStringLiteral("dt_deletePackage"),
         {"s_Package", "Package_ID", {R{"ad_Order_Detail", "Package_ID"}},
          {R{"s_Package_Detail", "Package_ID"}, R{"s_Package_Price", "Package_ID"}}}},
        {QStringLiteral("dt_deleteGroup"),
         {"sys_Group", "Group_ID", {R{"sys_User", "Group_ID"}},
          {R{"Security_Group", "Group_ID"}, R{"Security_Plan_Status", "Group_ID"}, R{"sys_Flow_Group", "Group_ID"}}}},
        {QStringLiteral("dt_deleteUser"),
         {"sys_User", "User_ID", {},
          {R{"Security_Client", "User_ID"}, R{"Security_Vendor", "User_ID"},
           R{"security_City", "User_ID"}, R{"Security_Media", "User_ID"}, R{"Security_Media_Type", "User_ID"},
           R{"security_Daypart", "User_ID"}, R{"security_Company", "User_ID"}, R{"security_Dept", "User_ID"},
           R{"security_User", "User_ID"}, R{"sys_Flow_User", "User_ID"}}}},
        {QStringLiteral("dt_deleteNews"), {"re_News", "News_ID", {}, {R{"re_News_User", "News_ID"}}}},
    };
    return checks;
}

// Registering under an existing name replaces that routine, and a registered routine is found
// before any built-in check of the same name.
void RegisterDeleteRoutine(const QString& name, DeleteRoutine routine)
{
    routines().insert(name.trimmed().toUpper(), std::move(routine));
}

namespace {

// Lookup order is registered routines, then the built-in checks by name, then the bare delete
// form. Anything else gives an empty function, which callers read as no routine.
DeleteRoutine findRoutine(const QString& delSql)
{
    const QString name = delSql.trimmed().toUpper();
    if (auto it = routines().constFind(name); it != routines().constEnd())
        return *it;
    for (const auto& [n, check] : DeletionChecks()) {
        if (n.toUpper() == name)
            return [c = check](Database& db, const QVariant& key, DbError* e) { return runCheck(db, c, key, e); };
    }
    QString table, column;
    if (plainDelete(delSql, &table, &column)) {
        // The table and column come from the definition's text, so they are checked against the
        // schema each time the routine runs. The delete then runs through runCheck with no
        // refusing or dependent rows.
        return [table, column](Database& db, const QVariant& key, DbError* e) {
            // Names from a definition run only when the schema knows them.
            if (!db.columnExists(table, column)) {
                if (e)
                    e->text = QStringLiteral("删除语句无效!");
                return false;
            }
            return runCheck(db, DeletionCheck{table, column, {}, {}}, key, e);
        };
    }
    return {};
}

} // namespace

// Builds the same routine a delete would use, so it also accepts a bare delete form whose table or
// column the schema does not have.
bool HasDeleteRoutine(const QString& delSql)
{
    return static_cast<bool>(findRoutine(delSql));
}

// A null error pointer is replaced by a local one so routines can always write their failure text.
// The transaction is committed only when the routine succeeds.
bool DeleteRecord(Database& db, const QString& delSql, const QVariant& key, DbError* error)
{
    DbError local;
    DbError* e = error ? error : &local;
    const DeleteRoutine routine = findRoutine(delSql);
    if (!routine) {
        e->text = QStringLiteral("删除语句无效!");
        return false;
    }
    Transaction tx(db, e);
    if (!tx.started())
        return false;
    if (!routine(db, key, e))
        return false;
    return tx.commit(e);
}

// All widths are written in one transaction. A key that matches no stored column updates no row
// and is not reported as an error.
bool SaveColumnWidths(Database& db, const QString& programId, const std::vector<std::pair<QString, int>>& keyWidths,
                      DbError* error)
{
    Transaction tx(db, error);
    if (!tx.started())
        return false;
    for (const auto& [key, width] : keyWidths) {
        if (!db.exec(QStringLiteral("Update sys_Template_Col Set Col_Width=? Where Program_ID=? And Col_Key=?"),
                     {width, programId, key}, error))
            return false;
    }
    return tx.commit(error);
}

} // namespace k7::lists
