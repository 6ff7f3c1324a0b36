// Every declared record holds what its table holds: each written text
// column has the database's own width (its box may take less) and each
// number column no more decimals or range than its type on either engine, so a store's check before it writes refuses what the column could
// not take, and both engines store the same or nothing.
#include "admin/data/CompanyStore.h"
#include "admin/data/DeptStore.h"
#include "admin/data/FlowStore.h"
#include "admin/data/GroupStore.h"
#include "admin/data/MarketStore.h"
#include "admin/data/MediaTypeStore.h"
#include "admin/data/ProductStore.h"
#include "admin/data/SystemStore.h"
#include "admin/data/UserStore.h"
#include "clients/data/ChanceStore.h"
#include "clients/data/ClientStore.h"
#include "clients/data/PartyRecords.h"
#include "core/FilterFields.h"
#include "finance/data/CashDocuments.h"
#include "finance/data/InvoiceApplications.h"
#include "finance/data/Vouchers.h"
#include "finance/data/WriteOff.h"
#include "lists/data/ListDefinition.h"
#include "media/data/DaypartStore.h"
#include "media/data/MaintenanceStore.h"
#include "media/data/MaterialStore.h"
#include "media/data/MediaStore.h"
#include "orderlist/data/OrderExtras.h"
#include "orders/data/OrderFields.h"
#include "purchase/data/PurchaseStore.h"
#include "rates/data/PricedLines.h"
#include "rates/data/PackageStore.h"
#include "reports/data/SalesGoals.h"
#include "support/StoredValues.h"
#include "support/TestDb.h"
#include "vendors/data/VendorStore.h"

#include <QRegularExpression>

namespace k7::test {
namespace {

// A written column of a declared record, with what a record of its kind
// becomes when that column holds a given value.
struct Declared {
    QString table;
    QString column;
    ColumnType type;
    QString field;
    // check() of a fresh record whose column holds `v`.
    std::function<Status(const QVariant& v)> checkWith;
    // The member holds text as it is given (a QDate member holds a day or nothing).
    bool holdsText = false;
};

template <class R>
void add(std::vector<Declared>& out, const RecordTable<R>& table)
{
    for (const RecordColumn<R>& c : table.columns()) {
        if (c.is(RecordColumn<R>::ReadOnly))
            continue;
        const RecordColumn<R>* column = &c;
        R probe{};
        c.put(probe, QStringLiteral("x"));
        out.push_back({table.table(), c.name, c.type, c.field(),
                       [&table, column](const QVariant& v) {
                           R r{};
                           column->put(r, v);
                           return table.check(r);
                       },
                       c.get(probe).typeId() == QMetaType::QString});
    }
}

std::vector<Declared> declaredColumns()
{
    std::vector<Declared> out;
    add(out, admin::companyTable());
    add(out, admin::deptTable());
    add(out, admin::marketTable());
    add(out, admin::productTable());
    add(out, clients::productTable());
    add(out, media::mediumTable());
    add(out, media::mediaLengthTable());
    add(out, media::materialTable());
    add(out, media::daypartTable());
    add(out, rates::packagePriceTable());
    add(out, lists::templateTable());
    add(out, lists::columnTable());
    add(out, lists::filterTable());
    add(out, clients::chanceTable());
    add(out, clients::quoteTable());
    add(out, reports::goalTable());
    add(out, admin::userTable());
    add(out, admin::groupTable());
    add(out, admin::systemTable());
    add(out, admin::flowStepTable());
    for (int k = 0; k < 4; ++k)
        add(out, admin::participantTable(admin::ParticipantKind(k)));
    for (int level = 1; level <= 3; ++level)
        add(out, admin::mediaTypeTable(level));
    add(out, core::fieldSchemeTable());
    add(out, core::fieldSchemeRowTable());
    add(out, rates::ratecardLineTable());
    add(out, rates::packageLineTable());
    add(out, orders::orderHeaderTable());
    add(out, orders::orderLineTable());
    add(out, orders::orderPaymentTable());
    add(out, orders::orderVersionTable());
    add(out, orderlist::contractColumns());
    add(out, purchase::editColumns());
    add(out, purchase::paymentColumns());
    add(out, purchase::priceColumns());
    // The contact, visit and document records serve clients and vendors alike.
    static const RecordTable<clients::Contact> vendorContacts =
        clients::contactColumns().in(vendors::vendorContactKind().table);
    static const RecordTable<clients::Visit> vendorVisits = clients::visitColumns().in(vendors::vendorVisitKind().table);
    static const RecordTable<clients::Document> vendorDocuments =
        clients::documentColumns().in(vendors::vendorDocumentKind().table);
    add(out, clients::contactColumns());
    add(out, clients::visitColumns());
    add(out, clients::documentColumns());
    add(out, vendorContacts);
    add(out, vendorVisits);
    add(out, vendorDocuments);
    return out;
}

// A column's type as the database keeps it.
struct Stored {
    QString kind;  // varchar, text, integer, smallint, bigint, numeric, real, timestamp, blob
    int length = 0;
    int precision = 0;
    int scale = 0;
};

class DeclaredRecords : public DbTest {
protected:
    std::optional<Stored> stored(const QString& table, const QString& column)
    {
        Stored s;
        if (GetParam() == "postgres") {
            Recordset rs;
            EXPECT_TRUE(db().select("SELECT data_type, character_maximum_length, numeric_precision, numeric_scale "
                                    "FROM information_schema.columns WHERE table_schema = current_schema() "
                                    "AND table_name = lower(?) AND column_name IN (?, lower(?))",
                                    {table, column, column}, rs));
            if (rs.empty())
                return std::nullopt;
            const QString type = rs.text(0, 0);
            s.kind = type == "character varying" ? "varchar"
                   : type == "double precision"  ? "real"
                   : type.startsWith("timestamp") ? "timestamp"
                   : type == "bytea"              ? "blob"
                                                  : type;
            s.length = rs.value(0, 1).toInt();
            s.precision = rs.value(0, 2).toInt();
            s.scale = rs.value(0, 3).toInt();
            return s;
        }
        Recordset rs;
        EXPECT_TRUE(db().select(QStringLiteral("PRAGMA table_info(%1)").arg(table), {}, rs));
        for (int i = 0; i < rs.size(); ++i) {
            if (rs.text(i, "name").compare(column, Qt::CaseInsensitive) != 0)
                continue;
            const QString type = rs.text(i, "type").toLower();
            static const QRegularExpression sized("^(\\w+)\\s*\\((\\d+)(?:\\s*,\\s*(\\d+))?\\)$");
            const QRegularExpressionMatch m = sized.match(type);
            const QString base = m.hasMatch() ? m.captured(1) : type;
            s.kind = base == "varchar" || base == "nvarchar" ? "varchar"
                   : base == "double" || base == "float" ? "real"
                   : base.startsWith("timestamp") || base == "datetime" ? "timestamp"
                                                                        : base;
            if (s.kind == "varchar")
                s.length = m.captured(2).toInt();
            if (s.kind == "numeric" || s.kind == "decimal") {
                s.kind = "numeric";
                s.precision = m.captured(2).toInt();
                s.scale = m.captured(3).toInt();
            }
            return s;
        }
        return std::nullopt;
    }
};

bool sameRange(const NumberRange& a, const NumberRange& b)
{
    return a.decimals == b.decimals && a.least == b.least && a.most == b.most;
}

// A declared range the column holds every value of: no more decimals, no
// wider (a column may take less, never negative spots, say); or the
// column's fraction typed as percent.
bool heldBy(const NumberRange& declared, const NumberRange& column, int precision, int scale)
{
    const bool within = declared.decimals <= column.decimals && declared.least >= column.least
                        && declared.most <= column.most;
    return within || sameRange(declared, NumberRange::percentOf(precision, scale));
}

TEST_P(DeclaredRecords, EveryWrittenColumnHoldsWhatItsTableHolds)
{
    for (const Declared& d : declaredColumns()) {
        const QString where = d.table + "." + d.column;
        SCOPED_TRACE(where.toStdString());
        const std::optional<Stored> s = stored(d.table, d.column);
        ASSERT_TRUE(s.has_value()) << "no such column";
        switch (d.type.kind) {
        case ColumnKind::Text:
            if (s->kind == "varchar") {
                EXPECT_EQ(d.type.width, s->length);
                EXPECT_LE(d.type.typingWidth(), d.type.width);
            } else
                EXPECT_EQ(s->kind, "text");
            break;
        case ColumnKind::Date:
            EXPECT_EQ(s->kind, "varchar");
            EXPECT_GE(s->length, 8);
            break;
        case ColumnKind::Time:
            EXPECT_EQ(s->kind, "varchar");
            EXPECT_GE(s->length, 4);
            break;
        case ColumnKind::Integer:
            if (s->kind == "smallint")
                EXPECT_TRUE(heldBy(d.type.range, NumberRange::smallInt(), 0, 0));
            else if (s->kind == "integer")
                EXPECT_TRUE(heldBy(d.type.range, NumberRange::integer(), 0, 0));
            else
                ADD_FAILURE() << "a whole number stored as " << s->kind.toStdString();
            break;
        case ColumnKind::Flag:
            EXPECT_TRUE(s->kind == "smallint" || s->kind == "integer") << s->kind.toStdString();
            break;
        case ColumnKind::Amount:
            ASSERT_EQ(s->kind, "numeric");
            EXPECT_TRUE(heldBy(d.type.range, NumberRange::decimal(s->precision, s->scale), s->precision, s->scale))
                << "declared " << d.type.range.decimals << " decimals for NUMERIC(" << s->precision << ","
                << s->scale << ")";
            break;
        case ColumnKind::Real:
            if (s->kind == "numeric") {
                // A number kept as typed text is read against its column.
                if (d.type.zeroIsBlank) {
                    EXPECT_TRUE(heldBy(d.type.range, NumberRange::decimal(s->precision, s->scale), s->precision, s->scale));
                }
            } else {
                EXPECT_EQ(s->kind, "real");
            }
            break;
        case ColumnKind::DateTime:
            EXPECT_EQ(s->kind, "timestamp");
            break;
        }
    }
}

// n characters (Chinese ones count one each, as PostgreSQL counts them)
// pass the check; n + 1 are refused naming the field and its column.
TEST_P(DeclaredRecords, EveryTextColumnTakesItsWidthAndRefusesOneMore)
{
    for (const Declared& d : declaredColumns()) {
        if (d.type.kind != ColumnKind::Text || d.type.width == 0)
            continue;
        SCOPED_TRACE((d.table + "." + d.column).toStdString());
        // A text of digits is full of digits.
        const QString full(d.type.width, d.type.digits ? QChar(u'9') : QChar(u'汉'));
        const Status fits = d.checkWith(full);
        EXPECT_TRUE(fits.ok() || fits.error().field != d.column) << fits.error().text.toStdString();
        const Status over = d.checkWith(full + QLatin1Char('x'));
        ASSERT_FALSE(over.ok());
        EXPECT_EQ(over.error().field, d.column);
        EXPECT_EQ(over.error().text, QStringLiteral("%1不能超过%2个字符!").arg(d.field).arg(d.type.width));
    }
}

// A date column takes a day that exists, in its own yyyymmdd form, or
// nothing; any other text is refused naming the field and its column.
TEST_P(DeclaredRecords, EveryDateColumnTakesADayOrNothing)
{
    QStringList held;
    for (const Declared& d : declaredColumns()) {
        if (d.type.kind != ColumnKind::Date || !d.holdsText)
            continue;
        held << d.table + "." + d.column;
        SCOPED_TRACE((d.table + "." + d.column).toStdString());
        for (const QString& day : {QStringLiteral("20260228"), QStringLiteral("20240229"), QString()}) {
            const Status taken = d.checkWith(day);
            EXPECT_TRUE(taken.ok() || taken.error().field != d.column) << taken.error().text.toStdString();
        }
        for (const QString& text : test::notDates()) {
            const Status refused = d.checkWith(text);
            ASSERT_FALSE(refused.ok()) << text.toStdString();
            EXPECT_EQ(refused.error().field, d.column);
            EXPECT_EQ(refused.error().text, d.field + QStringLiteral("不是有效的日期!"));
        }
    }
    EXPECT_TRUE(held.contains("crm_Contact.Brithday")) << held.join(' ').toStdString();
    EXPECT_TRUE(held.contains("s_Daypart.Start_Date")) << held.join(' ').toStdString();
}

// The typed texts of the finance documents are declared beside their stores
// (their widths limit the boxes and the stores' checks): none is wider than
// its column on either engine.
TEST_P(DeclaredRecords, EveryFinanceTextIsNoWiderThanItsColumn)
{
    using namespace receivables;
    std::vector<std::pair<QString, const DocumentText*>> texts = {
        {"fa_Client_Balance", &cashDocumentNumber()},
        {"fa_Client_Balance", &cashRemark()},
        {"fa_Vendor_Balance", &cashDocumentNumber()},
        {"fa_Vendor_Balance", &cashRemark()},
        {"fa_Vendor_Balance_Invoice", &voucherInvoiceNumber()},
        {"fa_Vendor_Balance_Invoice", &voucherInvoiceRemark()},
        {"fa_Client_Invoice", &issuedInvoiceNumber()},
        {"fa_Client_Invoice", &issuedInvoiceRemark()},
        {receiptWriteOff().lineTable, &receiptWriteOff().remark},
        {voucherAllocation().lineTable, &voucherAllocation().remark},
    };
    for (const DocumentKind* k :
         {&adjustmentKind(), &badDebtKind(), &invoiceKind(), &paymentApplicationKind(), &payableAdjustmentKind()}) {
        texts.push_back({k->table, &headerRemark()});
        texts.push_back({k->detailTable, &lineRemark()});
        for (const DocumentText& t : k->extraColumns)
            texts.push_back({k->table, &t});
    }
    for (const auto& [table, t] : texts) {
        SCOPED_TRACE((table + "." + t->column).toStdString());
        const std::optional<Stored> s = stored(table, t->column);
        ASSERT_TRUE(s.has_value()) << "no such column";
        EXPECT_EQ(s->kind, "varchar");
        EXPECT_GT(t->width, 0);
        EXPECT_LE(t->width, s->length);
    }
}

// Texts a store declares by their widths alone are no wider than their
// columns either.
TEST_P(DeclaredRecords, EveryDeclaredWidthIsNoWiderThanItsColumn)
{
    struct Width {
        const char* table;
        const char* column;
        int width;
    };
    const Width widths[] = {
        {"s_Daypart_Maintain", "Reason", media::MaintenanceStore::kReasonWidth},
        {"s_Daypart_Maintain", "Remark", media::MaintenanceStore::kRemarkWidth},
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(std::string(w.table) + "." + w.column);
        const std::optional<Stored> s = stored(QString::fromLatin1(w.table), QString::fromLatin1(w.column));
        ASSERT_TRUE(s.has_value()) << "no such column";
        EXPECT_EQ(s->kind, "varchar");
        EXPECT_EQ(s->length, w.width);
        EXPECT_EQ(db().textWidth(QString::fromLatin1(w.table), QString::fromLatin1(w.column)), s->length);
    }
}

K7_DB_TEST_SUITE(DeclaredRecords);

} // namespace
} // namespace k7::test
