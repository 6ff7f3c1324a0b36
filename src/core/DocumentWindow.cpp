/*
 * Base behaviour of a document-editing window. Edits are recorded by part unless a Loading guard
 * is active. The window's register entry follows its kind, key and mode. Saving runs in a fixed
 * order: writable check, reread of controls, change check, write, clear. Closing asks about
 * unsaved edits through settleChanges, then leaves the register before the documentClosed hook.
 */
#include "core/DocumentWindow.h"

#include "core/WindowRegisters.h"
#include "platform/seams/Seams.h"

namespace k7::core {

const QString& DocumentWindow::defaultSaveQuestion()
{
    // Built once, on first use, and handed out by reference as every window's starting question.
    static const QString text = QStringLiteral("数据已被修改,是否保存其修改的内容?");
    return text;
}

DocumentWindow::DocumentWindow(const QString& kind, QWidget* parent)
    : ChildWindow(parent), m_kind(kind), m_question(defaultSaveQuestion())
{
}

void DocumentWindow::markChanged(const QString& part)
{
    // While any Loading guard is alive, m_loading is above zero and edits are not recorded.
    if (!isLoading())
        m_changed.insert(part);
}

void DocumentWindow::setDocumentKey(const QString& key, int mode)
{
    // The old entry is removed only while it still points at this window. Another window
    // registered under the same kind, key and mode keeps its entry.
    if (!m_key.isEmpty() && documentRegister().find(m_kind, m_key, m_mode) == this)
        documentRegister().remove(m_kind, m_key, m_mode);
    m_key = key;
    m_mode = mode;
    if (!m_key.isEmpty())
        documentRegister().add(m_kind, m_key, m_mode, this);
}

void DocumentWindow::setSaveQuestion(const QString& text, const QString& title)
{
    m_question = text;
    m_questionTitle = title;
}

QString DocumentWindow::saveQuestionTitle() const
{
    return m_questionTitle.isEmpty() ? windowTitle() : m_questionTitle;
}

bool DocumentWindow::saveDocument()
{
    if (!isWritable())
        return false;
    // The reread comes before the change check so that typed but unconfirmed edits count. Without
    // it a save could find nothing changed.
    rereadBeforeSave();
    if (!isChanged())
        return false;
    // A failed write returns before clearChanged, so the edits stay marked and the question is
    // asked again.
    if (!writeDocument())
        return false;
    clearChanged();
    return true;
}

ui::Answer DocumentWindow::askToSave(bool withCancel)
{
    return ui::question(this, saveQuestionTitle(), m_question,
                        withCancel ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo, ui::Answer::Yes);
}

bool DocumentWindow::settleChanges(bool withCancel)
{
    // shouldAskToSave reads isChanged, so the controls are read back first here too.
    rereadBeforeSave();
    if (!shouldAskToSave())
        return true;
    // Yes answers with the save's result, so a failed save stops the close. No lets the caller go
    // on without saving. Cancel, or any other answer, stops it.
    switch (askToSave(withCancel)) {
    case ui::Answer::Yes:
        return saveDocument();
    case ui::Answer::No:
        return true;
    default:
        return false;
    }
}

void DocumentWindow::runCommand(ToolbarKey key)
{
    if (key == ToolbarKey::Save)
        saveDocument();
    else
        documentCommand(key);
}

// Closing always offers Cancel.
bool DocumentWindow::canClose() { return settleChanges(true); }

void DocumentWindow::closed()
{
    // Another window may hold the key by now; its entry stays.
    if (!m_key.isEmpty() && documentRegister().find(m_kind, m_key, m_mode) == this)
        documentRegister().remove(m_kind, m_key, m_mode);
    // Runs after the register entry is gone, so the hook never finds this window still registered.
    documentClosed();
}

} // namespace k7::core
