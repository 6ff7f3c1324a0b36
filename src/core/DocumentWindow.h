#pragma once
#include "core/ChildWindow.h"

#include <QSet>
#include <QString>

namespace k7::ui {
enum class Answer;
}

namespace k7::core {

// Base of the windows that edit one document (an order, a purchase order,
// the slots of a medium): which parts were changed, read-only mode, Save
// from Ctrl+S and the toolbar, the question about unsaved edits before the
// window goes, and its entry in the document register.
//
// A window gives its kind, writes the document in writeDocument() and calls
// markChanged() as the user edits; everything else follows from here.
class DocumentWindow : public ChildWindow {
    Q_OBJECT
public:
    // The question asked about unsaved edits, unless a window has its own.
    static const QString& defaultSaveQuestion();

    explicit DocumentWindow(const QString& kind, QWidget* parent = nullptr);

    const QString& documentKind() const { return m_kind; }
    const QString& documentKey() const { return m_key; }
    int documentMode() const { return m_mode; }

    // Edits since the last load or save, by part; an empty part stands for
    // the document as a whole. Ignored while loading.
    void markChanged(const QString& part = QString());
    virtual bool isChanged() const { return !m_changed.isEmpty(); }
    bool isChanged(const QString& part) const { return m_changed.contains(part); }
    void clearChanged() { m_changed.clear(); }

    bool isDocumentReadOnly() const { return m_readOnly; }
    bool isLoading() const { return m_loading > 0; }

    // Writes the document when it is writable and changed; true when written.
    bool saveDocument();
    // Asks about unsaved edits and saves on Yes: true when the caller may go
    // on (closing, another medium, a reload). `withCancel` offers Cancel.
    bool settleChanges(bool withCancel = true);

    // Marks the span of a load or a fill: edits made by the program do not
    // count as changes.
    class Loading {
    public:
        explicit Loading(DocumentWindow& w) : m_w(w) { ++m_w.m_loading; }
        ~Loading() { --m_w.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        DocumentWindow& m_w;
    };

protected:
    // The document shown: enters the register under its key (a stored
    // document on load, a new one at its first save).
    void setDocumentKey(const QString& key, int mode);
    void setDocumentReadOnly(bool on) { m_readOnly = on; }
    // The text of the closing question; the window title stands above it
    // unless `title` is given.
    void setSaveQuestion(const QString& text, const QString& title = QString());

    // Writes the document; false leaves it changed (the window said why).
    virtual bool writeDocument() = 0;
    // Reads the controls into the document before a save or the closing
    // question, so that typed but unconfirmed edits count.
    virtual void rereadBeforeSave() {}
    // Whether edits may be written now; read-only mode says no.
    virtual bool isWritable() const { return !m_readOnly; }
    // Whether the closing question is asked at all.
    virtual bool shouldAskToSave() const { return isWritable() && isChanged(); }
    // The closing question itself.
    virtual ui::Answer askToSave(bool withCancel);
    // The toolbar commands other than Save.
    virtual void documentCommand(ToolbarKey) {}
    // After the window was closed and left the register.
    virtual void documentClosed() {}

    void runCommand(ToolbarKey key) override;
    bool canClose() override;
    void closed() override;

    QString saveQuestionTitle() const;
    const QString& saveQuestionText() const { return m_question; }

private:
    QString m_kind;
    QString m_key;
    int m_mode = 0;
    bool m_readOnly = false;
    int m_loading = 0;
    QSet<QString> m_changed;
    QString m_question;
    QString m_questionTitle;
};

} // namespace k7::core
