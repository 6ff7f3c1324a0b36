/*
 * Two helpers over an order's versions: one finds the first letter A to Z that no version uses,
 * and the other strips the material fields from the lines that air a version.
 */
#include "orders/data/OrderDocument.h"

namespace orders {

QString nextFreeVersion(const OrderDocument& doc)
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString letter(QLatin1Char{c});
        bool used = false;
        // Stored letters are trimmed and capitalised before the comparison, so a version held as "
        // a" still uses up A.
        for (const OrderVersion& v : doc.versions)
            if (v.version.trimmed().toUpper() == letter) { used = true; break; }
        if (!used) return letter;
    }
    return {};
}

void clearVersionInLines(OrderDocument& doc, const QString& version)
{
    const QString wanted = version.toUpper();
    for (OrderLine& line : doc.lines) {
        // An empty version matches every line. Otherwise letters are compared in capitals only, so
        // a line holding "b" is cleared for "B".
        if (!version.isEmpty() && line.version.toUpper() != wanted) continue;
        line.materialId = 0;
        line.version.clear();
        line.length = 0;
        line.lengthName.clear();
        line.typeCode.clear();
    }
}

} // namespace orders
