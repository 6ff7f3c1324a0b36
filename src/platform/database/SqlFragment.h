#pragma once
#include <QString>
#include <QVariantList>

namespace k7 {

// A piece of SQL text with the values of its `?` placeholders, in order.
// Scopes, lookups and filter conditions travel as fragments so that no
// value is ever spliced into the text; joining two keeps both in order.
struct SqlFragment {
    QString text;
    QVariantList params;

    SqlFragment() = default;
    SqlFragment(const QString& t, const QVariantList& p = {}) : text(t), params(p) {}
    SqlFragment(const char* t) : text(QString::fromUtf8(t)) {}

    bool isEmpty() const { return text.isEmpty(); }

    SqlFragment& operator+=(const SqlFragment& other)
    {
        text += other.text;
        params += other.params;
        return *this;
    }
    SqlFragment& operator+=(const QString& t)
    {
        text += t;
        return *this;
    }
    // Appends text with its values.
    SqlFragment& append(const QString& t, const QVariantList& p = {})
    {
        text += t;
        params += p;
        return *this;
    }

    // "(a) AND (b)"; an empty side gives the other one unchanged.
    SqlFragment andWith(const SqlFragment& other) const
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return other;
        SqlFragment out(QStringLiteral("(") + text + QStringLiteral(") AND ("), params);
        out += other;
        out.text += QLatin1Char(')');
        return out;
    }

    bool operator==(const SqlFragment&) const = default;
};

inline SqlFragment operator+(SqlFragment a, const SqlFragment& b) { return a += b; }
inline SqlFragment operator+(SqlFragment a, const QString& b) { return a += b; }
inline SqlFragment operator+(const QString& a, const SqlFragment& b) { return SqlFragment(a) += b; }
inline SqlFragment operator+(SqlFragment a, const char* b) { return a += QString::fromUtf8(b); }
inline SqlFragment operator+(const char* a, const SqlFragment& b) { return SqlFragment(a) += b; }

} // namespace k7
