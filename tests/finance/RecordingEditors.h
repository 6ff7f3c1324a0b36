#pragma once
#include "finance/FollowUpEditors.h"

#include <QList>

namespace k7::receivables::test {

// Stands in for the document editors: keeps what each hand-over carried and
// answers with a preset "saved"; installed for its lifetime.
class RecordingEditors : public FollowUpEditors {
public:
    struct Call {
        FollowUpKind kind;
        FinanceLineSelection lines;
    };
    explicit RecordingEditors(bool saves = false) : saves(saves) { m_previous = followUpEditors(); setFollowUpEditors(this); }
    ~RecordingEditors() override { setFollowUpEditors(m_previous); }

    bool openNew(FollowUpKind kind, const FinanceLineSelection& lines, QWidget*) override
    {
        calls.append({kind, lines});
        return saves;
    }

    bool saves;
    QList<Call> calls;

private:
    FollowUpEditors* m_previous = nullptr;
};

} // namespace k7::receivables::test
