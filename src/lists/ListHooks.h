#pragma once
#include "platform/store/RecordRequest.h"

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

// The record dialog of a program (upper-cased ID): shows the record the
// request names modally and hands back what it saved.
using RecordDialog = std::function<RecordResult(QWidget* parent, const RecordRequest& request)>;
void RegisterRecordDialog(const QString& programId, RecordDialog dialog);
RecordDialog FindRecordDialog(const QString& programId);

// The record dialog of a dialog class made from (request, parent).
template <class Dialog>
RecordDialog dialogOf()
{
    return [](QWidget* parent, const RecordRequest& request) {
        Dialog d(request, parent);
        return d.run();
    };
}

} // namespace k7::lists
