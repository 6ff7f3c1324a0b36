#pragma once
#include "clients/data/PartyRecords.h"

#include <QString>
#include <QStringList>

// A client's sales opportunities: one row of crm_Client_Chance each.

namespace k7::clients {

struct Chance {
    Held<qint64> id = 0, client = 0;
    QString subject, level, status;
    QString date;  // expected, "yyyymmdd" or empty
    Money cost;    // three decimals
    bool done = false;
    QString info, remark;
    QString createDate, createUser;  // set by the store on insert
};

const RecordTable<Chance>& chanceTable();

class ChanceStore : public PartyRecordStore {
public:
    ChanceStore(Database& db, UserContext user);
    // The allowed levels and states, in the database's order.
    Result<QStringList> levels() const;
    Result<QStringList> states() const;
    Result<Chance> load(qint64 id) const;
    // Every column holds what it is given (a value a stored opportunity
    // holds unchanged passes); subject, level and state must not be blank.
    Status check(const Chance& c, bool isNew) const;
    // Checks and writes in one transaction: a new opportunity gets the next
    // key for `c.client`; an existing one is written only under `c.client`,
    // the client it was read for: Missing when another user deleted it,
    // Changed when its number names another client's. The client's key
    // comes back.
    Result<qint64> save(const Chance& c, bool isNew) const;
    // The log row of an opportunity, keyed by its client.
    Status log(qint64 client, const QString& action, const QString& subject) const;

private:
    // check()'s judgement, which the save's statement binds.
    Result<Judged<Chance>> judge(const Chance& c, bool isNew) const;
};

// The quotes of a sales opportunity: one row of crm_Client_Quote each. A
// quote has no client of its own: it is its opportunity's.
struct Quote {
    Held<qint64> id = 0, chance = 0;
    QString subject;
    Money cost;  // three decimals
    QString date;  // the quote's date, "yyyymmdd"
    QString remark;
    QString createUser;  // set by the store on insert
};

const RecordTable<Quote>& quoteTable();

class QuoteStore : public PartyRecordStore {
public:
    QuoteStore(Database& db, UserContext user);
    Result<Quote> load(qint64 id) const;
    // The opportunity's client; 0 when the opportunity is gone.
    qint64 clientOf(qint64 chance) const;
    // Every column holds what it is given (a value a stored quote holds
    // unchanged passes); the subject must not be blank.
    Status check(const Quote& q, bool isNew) const;
    // Checks and writes in one transaction. A new quote holds its
    // opportunity's row (an opportunity is deleted only without quotes) and
    // is Missing when the opportunity is gone; an existing one is written
    // only under `q.chance`, as it was read: Missing when another user
    // deleted it, Changed when its number names another opportunity's. The
    // quote's ID comes back.
    Result<qint64> save(const Quote& q, bool isNew) const;
    // The log row of a quote: under the opportunities' program while the
    // quote has one, keyed by its client.
    Status log(qint64 chance, qint64 client, const QString& action, const QString& subject) const;

private:
    Result<Judged<Quote>> judge(const Quote& q, bool isNew) const;
};

} // namespace k7::clients
