/*
 * Defines the column maps and stores for a client's opportunities and for an opportunity's quotes.
 * Both save methods follow the same order inside writeInTransaction. First they judge the row.
 * Then they hold the parent's key: the client for an opportunity, the opportunity for a quote.
 * Finally they either insert under a newly allocated key for that parent, or update only where the
 * row still sits under the parent it was read for. judge applies the table's column rules first
 * and then the store's own non-blank rules. check returns only the status of that same judgement.
 */
#include "clients/data/ChanceStore.h"

#include "core/PickCatalogue.h"


namespace k7::clients {

const RecordTable<Chance>& chanceTable()
{
    // Client_ID, Create_Date and Create_User are marked insertOnly. Updates also filter by client
    // through underParty, so a save is tied to the client the row was read for.
    static const RecordTable<Chance> t(QStringLiteral("crm_Client_Chance"), {
        col(&Chance::id, "ID", Integer()).key(),
        col(&Chance::client, "Client_ID", Integer()).insertOnly(),
        col(&Chance::subject, "Subject", Text(30)).named(u"主题"),
        col(&Chance::level, "Chance_Level", Text(50)).named(u"机会级别"),
        col(&Chance::status, "Chance_Status", Text(50)).named(u"机会状态"),
        col(&Chance::date, "Chance_Date", Date()).named(u"预计日期"),
        col(&Chance::cost, "Cost", Amount(3)).named(u"预计金额"),
        col(&Chance::done, "Flag", Flag()),
        col(&Chance::info, "Chance_Info", Text(200)).named(u"机会描述"),
        col(&Chance::createDate, "Create_Date", Date()).insertOnly(),
        col(&Chance::createUser, "Create_User", Text(20)).insertOnly(),
        col(&Chance::remark, "Remark", Text(200)).named(u"备注"),
    });
    return t;
}

ChanceStore::ChanceStore(Database& db, UserContext user) : PartyRecordStore(db, std::move(user), clientLink()) {}

Result<QStringList> ChanceStore::levels() const
{
    // The level choices are the pick-catalogue entries under ChanceLevel, with the query built for
    // this user.
    const SqlFragment q = core::PickQuery(QStringLiteral("ChanceLevel"), user());
    return readColumn(q.text, q.params);
}

Result<QStringList> ChanceStore::states() const
{
    const SqlFragment q = core::PickQuery(QStringLiteral("ChanceStatus"), user());
    return readColumn(q.text, q.params);
}

Result<Chance> ChanceStore::load(qint64 id) const
{
    // No matching row gives Missing. Otherwise only the first row is read.
    const SqlFragment q = chanceTable().select({QStringLiteral("ID = ?"), {id}});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    return chanceTable().read(*rs, 0);
}

Status ChanceStore::check(const Chance& c, bool isNew) const
{
    return statusOf(judge(c, isNew));
}

Result<Judged<Chance>> ChanceStore::judge(const Chance& c, bool isNew) const
{
    // A new row is judged on its own. An existing row is judged against the database. The
    // non-blank checks run only after this judgement passes, so a column error is reported before
    // a blank subject.
    auto judged = isNew ? chanceTable().judge(c) : chanceTable().judge(c, db());
    if (!judged)
        return judged;
    // Trimmed, so a subject of only spaces is refused. The refusal names the Subject column.
    if (c.subject.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("主题不能不空!"), QStringLiteral("Subject"));
    if (c.level.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("机会级别不能为空!"), QStringLiteral("Chance_Level"));
    if (c.status.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("机会状态不能为空!"), QStringLiteral("Chance_Status"));
    return judged;
}

Result<qint64> ChanceStore::save(const Chance& c, bool isNew) const
{
    // The lambda works on this copy, so the key and creation fields can be filled in without
    // touching the caller's object.
    Chance row = c;
    const Status written = writeInTransaction([&]() -> Status {
        // Against the stored row as this transaction reads it.
        const auto judged = judge(row, isNew);
        if (!judged)
            return judged.error();
        if (isNew) {
            // The client may have gone since the list showed it (and a list
            // without one has no client to give). Its row is held until the
            // commit: a delete of the client waits and then sees this one.
            const auto client = heldKey(c.client);
            if (!client)
                return client.error();
            // The new key is allocated under the held client, in the parent table and column that
            // the client link names.
            auto id = newKeyUnder(chanceTable().table(), link().parentTable, link().parentColumn, *client, true);
            if (!id)
                return id.error();
            row.id = *id;
            // The creation date and user come from the signed-in user's context, not from the
            // window.
            row.createDate = user().today;
            row.createUser = user().userId;
            return write(judged->insert(user()));
        }
        // Only under the client the window read it for: Missing when it is
        // gone, Changed when its number names another client's opportunity.
        const auto key = heldKey(c.id);
        if (!key)
            return key.error();
        const auto client = heldKey(c.client);
        if (!client)
            return client.error();
        // The update's condition combines the held key with underParty for the held client. A row
        // that has moved to another client, or has been deleted, is not matched.
        return updateHeld(chanceTable().table(), *key, judged->update(user()) + underParty(*client));
    });
    if (!written)
        return written.error();
    // On success the client's key comes back, not the new opportunity's ID.
    return heldKey(row.client);
}

Status ChanceStore::log(qint64 client, const QString& action, const QString& subject) const
{
    // The subject is wrapped in brackets after a fixed label: subject "Renewal" gives
    // 销售机会信息[Renewal]. The client number, as text, keys the log row.
    return writeLog(link().logProgram, QString::number(client), action,
                    QStringLiteral("销售机会信息[") + subject + QLatin1Char(']'));
}

// ------------------------------------------------------------------ quotes

const RecordTable<Quote>& quoteTable()
{
    // Unlike the opportunity table, Create_Date here is an editable column mapped to Quote::date.
    // Only Create_User is insert-only and filled in by the store.
    static const RecordTable<Quote> t(QStringLiteral("crm_Client_Quote"), {
        col(&Quote::id, "ID", Integer()).key(),
        col(&Quote::chance, "Chance_ID", Integer()).insertOnly(),
        col(&Quote::subject, "Subject", Text(30)).named(u"主题"),
        col(&Quote::cost, "Cost", Amount(3)).named(u"预计金额"),
        col(&Quote::remark, "Remark", Text(200)).named(u"备注"),
        col(&Quote::date, "Create_Date", Date()).named(u"预计日期"),
        col(&Quote::createUser, "Create_User", Text(20)).insertOnly(),
    });
    return t;
}

QuoteStore::QuoteStore(Database& db, UserContext user) : PartyRecordStore(db, std::move(user), clientLink()) {}

Result<Quote> QuoteStore::load(qint64 id) const
{
    const SqlFragment q = quoteTable().select({QStringLiteral("ID = ?"), {id}});
    auto rs = read(q.text, q.params);
    if (!rs)
        return rs.error();
    if (rs->empty())
        return StoreError::missing();
    return quoteTable().read(*rs, 0);
}

qint64 QuoteStore::clientOf(qint64 chance) const
{
    auto rs = read(QStringLiteral("SELECT Client_ID FROM crm_Client_Chance WHERE ID = ?"), {chance});
    // A failed read and a missing opportunity both give 0, so the caller cannot tell them apart.
    return rs && !rs->empty() ? rs->value(0, 0).toLongLong() : 0;
}

Status QuoteStore::check(const Quote& q, bool isNew) const
{
    return statusOf(judge(q, isNew));
}

Result<Judged<Quote>> QuoteStore::judge(const Quote& q, bool isNew) const
{
    // The order matches ChanceStore::judge: column rules first, then the subject check.
    auto judged = isNew ? quoteTable().judge(q) : quoteTable().judge(q, db());
    if (!judged)
        return judged;
    if (q.subject.trimmed().isEmpty())
        return StoreError::refused(QStringLiteral("主题不能不空!"), QStringLiteral("Subject"));
    return judged;
}

Result<qint64> QuoteStore::save(const Quote& q, bool isNew) const
{
    Quote row = q;
    const Status written = writeInTransaction([&]() -> Status {
        // Against the stored row as this transaction reads it.
        const auto judged = judge(row, isNew);
        if (!judged)
            return judged.error();
        if (isNew) {
            // The opportunity's row is held until the commit: a delete of
            // the opportunity waits and then sees the quote.
            const auto chance = heldKey(q.chance);
            if (!chance)
                return chance.error();
            // The quote's key is allocated under the held opportunity, in crm_Client_Chance.ID,
            // rather than under the client link.
            auto id = newKeyUnder(quoteTable().table(), QStringLiteral("crm_Client_Chance"), QStringLiteral("ID"), *chance, true);
            if (!id)
                return id.error();
            row.id = *id;
            // Only the creator is set here. The quote's Create_Date is whatever the caller gave.
            row.createUser = user().userId;
            return write(judged->insert(user()));
        }
        // Only under the opportunity the window read it for.
        const auto key = heldKey(q.id);
        if (!key)
            return key.error();
        const auto chance = heldKey(q.chance);
        if (!chance)
            return chance.error();
        // A quote's parent is its opportunity, so the update is filtered by Chance_ID instead of
        // underParty.
        return updateHeld(quoteTable().table(), *key,
                          judged->update(user()) + SqlFragment(QStringLiteral(" AND Chance_ID = ?"), {*chance}));
    });
    if (!written)
        return written.error();
    // Returns the quote's own ID, whereas ChanceStore::save returns the client's key.
    return heldKey(row.id);
}

Status QuoteStore::log(qint64 chance, qint64 client, const QString& action, const QString& subject) const
{
    // programFor(chance) picks the program the log row is filed under. The client number keys the
    // row.
    return writeLog(link().programFor(chance), QString::number(client), action,
                    QStringLiteral("销售报价信息[") + subject + QLatin1Char(']'));
}

} // namespace k7::clients
