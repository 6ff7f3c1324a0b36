#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace k7::lists {

// Windows of other subsystems that the generic list opens. Each is set
// where the program is put together; an empty one leaves its command off.
struct ListHooks {
    // The rate card quotation print for one rate card.
    std::function<void(QWidget* parent, const QString& ratecardId)> ratecardPrint;
};
ListHooks& listHooks();

// The record dialog of a program (upper-cased ID): shown modally after the
// caller set the record-dialog values of the session.
using RecordDialog = std::function<void(QWidget* parent)>;
void RegisterRecordDialog(const QString& programId, RecordDialog dialog);
RecordDialog FindRecordDialog(const QString& programId);

} // namespace k7::lists
