#pragma once
#include "core/ChildWindow.h"
#include "platform/widgets/RecordDialog.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace k7::messages {

// frmNews "新闻公告发布": one news item; the request chooses the item (its
// News_ID) and the mode.
class NewsEditor : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit NewsEditor(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return m_title; }
    QPlainTextEdit* bodyEdit() const { return m_body; }
    QDateEdit* dateEdit(int i) const { return m_date[i]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isChanged() const { return m_changed; }
    bool SaveNews();

protected:
    bool hasUnsavedChanges() const override { return m_changed && !m_readOnly; }
    bool saveChanges() override { return SaveNews(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadNews();
    bool CheckNewsInput();
    void ok();

    qint64 m_id = 0;
    bool m_existing = false;
    bool m_readOnly = false;
    bool m_changed = false;
    QLineEdit* m_title;
    QPlainTextEdit* m_body;
    QDateEdit* m_date[2];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// frmReadNews "新闻公告": shows one item and writes the user's read mark.
// A child window that offers no toolbar command.
class NewsReader : public core::ChildWindow {
    Q_OBJECT
public:
    explicit NewsReader(QWidget* parent = nullptr);
    QPlainTextEdit* textBox() const { return m_text; }
    // Shows the item and marks it read (once per user).
    void LoadNewsItem(qint64 id);

private:
    QPlainTextEdit* m_text;
};

} // namespace k7::messages
