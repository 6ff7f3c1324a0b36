#include "platform/grid/GridRecords.h"

namespace k7::grid {

QVariant cellValue(const ColumnType& type, const QVariant& member)
{
    switch (type.kind) {
    case ColumnKind::Flag:
        return member.toBool() ? 1 : 0;
    case ColumnKind::Integer:
    case ColumnKind::Real:
        if (member.typeId() == QMetaType::QString && member.toString().trimmed().isEmpty())
            return QVariant();
        return storedValue(type, member);
    case ColumnKind::Amount:
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
        return storedValue(type, member);
    case ColumnKind::Text:
        break;
    }
    return member;
}

} // namespace k7::grid
