/*
 * Serves the client workspace: the filter combo lists, each tab's rows, and deleting an
 * opportunity. page first picks the SQL for the tab. It then turns each row into keyed values,
 * formatting dates and summing amounts through Money. Last, for the money tabs, it sets which
 * columns label the rows and carry the total. deleteChance runs in its own transaction: lock the
 * row under the client, refuse if there are quotes, delete, commit.
 */
#include "clients/data/ClientWorkspaceStore.h"

#include "platform/money/Money.h"

namespace k7::clients {

Result<ClientFilterLists> ClientWorkspaceStore::filterLists() const
{
    ClientFilterLists lists;
    // Each pair is a target list and its query, read in this order. The first failure returns its
    // error, and nothing partly filled is returned.
    const std::pair<QString*, QString> reads[] = {
        {&lists.companies, QStringLiteral("Select Company_ID,Company_Name From m_Company")},
        {&lists.levels, QStringLiteral("Select Client_Level From t_Client_Level")},
        {&lists.kinds, QStringLiteral("Select Client_Kind From t_Client_Kind")},
        {&lists.p1, QStringLiteral("Select Client_P1 From t_Client_P1")},
        {&lists.p2, QStringLiteral("Select Client_P2 From t_Client_P2")},
    };
    for (const auto& [list, sql] : reads) {
        auto text = comboList(sql);
        if (!text)
            return text.error();
        *list = *text;
    }
    return lists;
}

Result<PageRows> ClientWorkspaceStore::page(ClientPage p, qint64 client) const
{
    // sql stays empty only for the cases that return straight away.
    QString sql;
    switch (p) {
    case ClientPage::Info:
        return PageRows{};
    case ClientPage::Contacts:
        // Contacts, visits and files use recordPage with its default arguments.
        return recordPage(RecordPage::Contacts, client);
    case ClientPage::Visits:
        return recordPage(RecordPage::Visits, client);
    case ClientPage::Files:
        return recordPage(RecordPage::Files, client);
    case ClientPage::Chances:
        sql = QStringLiteral("SELECT * FROM crm_Client_Chance WHERE Client_ID = ? ORDER BY ID");
        break;
    case ClientPage::Orders:
        sql = QStringLiteral("SELECT O.Order_ID, O.Start_Date, O.End_Date, O.AE, O.Remark, O.Create_Date, O.Cost_Net, "
                             "P.Product_Name, O.Pay_Remark FROM ad_Order O "
                             "INNER JOIN m_Product P ON O.Product_ID = P.Product_ID WHERE O.Client_ID = ? "
                             "ORDER BY O.Order_ID");
        break;
    case ClientPage::Receipts:
        // The invoiced sum of the receivable lines the receipt pays.
        sql = QStringLiteral("SELECT B.Balance_ID, B.Balance_Date, B.Cost, B.Pay_Kind, B.Cost_Balance, B.Remark, B.Pay_User, "
                             "B.Document_No, (SELECT SUM(V.Cost_Invoice) FROM v_OrderPaymentDetail V "
                             "INNER JOIN fa_Client_Balance_Detail D ON V.ID = D.ID WHERE D.Balance_ID = B.Balance_ID) "
                             "AS Cost_Invoice FROM fa_Client_Balance B WHERE B.Client_ID = ? ORDER BY B.Balance_ID");
        break;
    case ClientPage::Receivables:
        // The outstanding sum is Cost + Cost_Alter - Cost_Bad - Cost_Balance. For example, 1000 +
        // 50 - 0 - 800 = 250 is listed, while a line that comes to 0 is dropped by the WHERE. Rows
        // are ordered by deadline, then ID.
        sql = QStringLiteral("SELECT O.Order_ID, O.Start_Date, O.End_Date, O.Create_Date, O.Remark, P.Product_Name, "
                             "V.ID, V.Payment1, V.Payment2, V.Deadline, "
                             "(V.Cost + V.Cost_Alter - V.Cost_Bad - V.Cost_Balance) AS Cost, V.Remark AS Payment_Remark, "
                             "U.User_Name, V.Date_Num FROM v_OrderPaymentDetail V "
                             "INNER JOIN ad_Order O ON V.Order_ID = O.Order_ID "
                             "INNER JOIN crm_Client C ON C.Client_ID = O.Client_ID "
                             "INNER JOIN m_Product P ON O.Product_ID = P.Product_ID "
                             "INNER JOIN sys_User U ON O.AE = U.User_ID "
                             "WHERE V.Client_ID = ? AND (V.Cost + V.Cost_Alter - V.Cost_Bad - V.Cost_Balance) > 0 "
                             "ORDER BY V.Deadline, V.ID");
        break;
    case ClientPage::OwnerChanges:
        sql = QStringLiteral("SELECT * FROM crm_Client_Change WHERE Client_ID = ? ORDER BY Change_Date");
        break;
    }
    // Every query takes the client as its only parameter.
    auto rs = read(sql, {client});
    if (!rs)
        return rs.error();
    PageRows out;
    // total sums the tab's amountKey column. balanced and invoiced are filled only on Receipts.
    Money total, balanced, invoiced;
    for (int i = 0; i < rs->size(); ++i) {
        QHash<QString, QVariant> row;
        auto t = [&](const char* column) { return rs->text(i, QString::fromLatin1(column)); };
        auto put = [&](const char* key, const QVariant& v) { row.insert(QString::fromLatin1(key), v); };
        // An empty amount shows empty and counts 0.
        auto money = [&](const char* key, Money& sum) {
            const QVariant v = rs->value(i, QString::fromLatin1(key));
            // Null and empty text are treated alike. A Cost_Invoice subquery with no detail rows
            // gives a NULL SUM, which shows an empty cell and adds 0.
            if (v.isNull() || v.toString().isEmpty()) {
                put(key, QVariant());
                return;
            }
            const Money m = Money::fromVariant(v);
            sum += m;
            put(key, m.shownValue());
        };
        switch (p) {
        // These cases returned before the query; they are listed only so the switch covers every
        // value.
        case ClientPage::Info:
        case ClientPage::Contacts:
        case ClientPage::Visits:
        case ClientPage::Files:
            break;
        case ClientPage::Chances: {
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            for (const char* c : {"Subject", "Chance_Status", "Chance_Level", "Chance_Info"})
                put(c, t(c));
            // Only 1 ticks 已完成; a mark that cannot be read ticks nothing.
            put("Flag", rs->integer(i, QStringLiteral("Flag")) == Held<int>(1));
            put("Chance_Date", fmt::date(t("Chance_Date")));
            // The opportunity's cost is shown, but its sum is discarded, because the Chances tab
            // reaches the default branch below and gets no total.
            Money unused;
            money("Cost", unused);
            break;
        }
        case ClientPage::Orders:
            for (const char* c : {"Order_ID", "Product_Name", "AE", "Remark", "Pay_Remark"})
                put(c, t(c));
            for (const char* c : {"Start_Date", "End_Date", "Create_Date"})
                put(c, fmt::date(t(c)));
            money("Cost_Net", total);
            break;
        case ClientPage::Receipts:
            for (const char* c : {"Balance_ID", "Pay_Kind", "Document_No", "Pay_User", "Remark"})
                put(c, t(c));
            put("Balance_Date", fmt::date(t("Balance_Date")));
            money("Cost", total);
            money("Cost_Balance", balanced);
            money("Cost_Invoice", invoiced);
            break;
        case ClientPage::Receivables:
            put("ID", rs->value(i, QStringLiteral("ID")).toLongLong());
            for (const char* c : {"Order_ID", "Product_Name", "User_Name", "Payment_Remark", "Remark"})
                put(c, t(c));
            // These keys are lower-case and differ from the column names Payment1 and Payment2.
            put("payment1", t("Payment1"));
            put("payment2", t("Payment2"));
            // The start and end dates are each formatted and joined by a hyphen into one Period
            // cell.
            put("Period", fmt::date(t("Start_Date")) + QLatin1Char('-') + fmt::date(t("End_Date")));
            put("Deadline", fmt::date(t("Deadline")));
            put("Create_Date", fmt::date(t("Create_Date")));
            // The integer goes through heldValue before it is stored as Date_Num.
            put("Date_Num", heldValue(rs->integer(i, QStringLiteral("Date_Num"))));
            money("Cost", total);
            break;
        case ClientPage::OwnerChanges:
            for (const char* c : {"User_1", "User_2", "Remark"})
                put(c, t(c));
            put("Change_Date", fmt::date(t("Change_Date")));
            break;
        }
        out.rows.push_back(std::move(row));
    }
    switch (p) {
    case ClientPage::Orders:
        out.labelKey = QStringLiteral("Order_ID");
        out.amountKey = QStringLiteral("Cost_Net");
        break;
    case ClientPage::Receipts:
        out.labelKey = QStringLiteral("Balance_ID");
        out.amountKey = QStringLiteral("Cost");
        out.moreTotals.insert(QStringLiteral("Cost_Balance"), balanced.shownValue());
        out.moreTotals.insert(QStringLiteral("Cost_Invoice"), invoiced.shownValue());
        break;
    case ClientPage::Receivables:
        out.labelKey = QStringLiteral("Order_ID");
        out.amountKey = QStringLiteral("Cost");
        break;
    // Tabs without amounts return with no label, amount key or total set.
    default:
        return out;
    }
    // For Receipts the main total is Cost; its other two sums travel in moreTotals.
    out.total = total.shownValue();
    return out;
}

Status ClientWorkspaceStore::deleteChance(qint64 chance, qint64 client) const
{
    DbError e;
    Transaction tx(db(), &e);
    if (!tx.started())
        return StoreError::database(e);
    // The row lock makes a quote saved meanwhile for this opportunity wait
    // or be seen (SQLite: the write lock of the transaction). Another
    // client's opportunity under the number is as good as gone.
    const SqlFragment held = SqlFragment(QStringLiteral("ID = ?"), {chance}) + underParty(client);
    // The dialect adds its row-lock clause. readOne's error ends the delete before quotes are
    // counted.
    auto row = readOne(QStringLiteral("SELECT ID FROM crm_Client_Chance WHERE ") + held.text + db().dialect().forUpdate(),
                       held.params);
    if (!row)
        return row.error();
    // The quotes are counted after the lock, so a quote saved meanwhile has either committed or
    // waits.
    auto quotes = read(QStringLiteral("SELECT COUNT(*) FROM crm_Client_Quote WHERE Chance_ID = ?"), {chance});
    if (!quotes)
        return quotes.error();
    // Any quote refuses the whole delete, and the transaction is not committed.
    if (quotes->value(0, 0).toInt() > 0)
        return StoreError::refused(QStringLiteral("该销售机会已有报价,不能删除!"));
    // The delete reuses the held condition, so it can match only the locked row under this client.
    if (Status s = deleteHeld(SqlFragment(QStringLiteral("DELETE FROM crm_Client_Chance WHERE ") + held.text, held.params)); !s)
        return s;
    // A failed commit is reported as a database error, not as success.
    if (!tx.commit(&e))
        return StoreError::database(e);
    return ok();
}

} // namespace k7::clients
