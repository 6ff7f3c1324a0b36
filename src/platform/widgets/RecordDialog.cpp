#include "platform/widgets/RecordDialog.h"

#include "platform/seams/Seams.h"

#include <QCloseEvent>

namespace k7::ui {

bool RecordDialog::mayClose()
{
    if (m_closing || !hasUnsavedChanges())
        return true;
    switch (question(this, questionTitle(), QStringLiteral("数据已被修改,是否保存其修改的内容?"), Buttons::YesNoCancel,
                     Answer::Yes)) {
    case Answer::Yes: return saveChanges();
    case Answer::No: return true;
    default: return false;
    }
}

void RecordDialog::reject()
{
    if (!mayClose())
        return;
    m_closing = true;
    QDialog::reject();
}

void RecordDialog::closeWithoutAsking(int result)
{
    m_closing = true;
    done(result);
}

void RecordDialog::closeEvent(QCloseEvent* event)
{
    if (mayClose()) {
        m_closing = true;
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

} // namespace k7::ui
