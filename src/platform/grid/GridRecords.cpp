#include "platform/grid/GridRecords.h"

namespace k7::grid {

QVariant cellValue(const ColumnType& type, const QVariant& member)
{
    // A member that could not hold its stored value shows so, and reads
    // back as unread (takeRecord).
    if (isUnread(member))
        return Money::unreadText();
    switch (type.kind) {
    case ColumnKind::Flag:
        return member.toBool() ? 1 : 0;
    case ColumnKind::Integer:
    case ColumnKind::Real:
        if (member.typeId() == QMetaType::QString) {
            if (member.toString().trimmed().isEmpty())
                return QVariant();
            // A text that is no number its column holds (as stored, beyond
            // today's range) is shown as it is, never as 0.
            if (!refusalOf(type, member, {}).isEmpty())
                return member;
        }
        return storedValue(type, member);
    case ColumnKind::Amount:
        // A percent shows as the percent its member is, not its fraction.
        if (type.percent && member.metaType() == QMetaType::fromType<Money>())
            return member.value<Money>().toPlain(type.range.decimals);
        return storedValue(type, member);
    case ColumnKind::Date:
    case ColumnKind::Time:
        // A day or time kept as text shows as stored, blanks and all.
        if (member.typeId() == QMetaType::QString)
            return member;
        return storedValue(type, member);
    case ColumnKind::DateTime:
        return storedValue(type, member);
    case ColumnKind::Text:
        break;
    }
    return member;
}

} // namespace k7::grid
