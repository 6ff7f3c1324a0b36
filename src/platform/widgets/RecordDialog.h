#pragma once
#include <QDialog>

class QCloseEvent;

namespace k7::ui {

// A modal dialog whose entries can be lost. Closing it (取消, Esc, the close
// box) with unsaved changes asks "数据已被修改,是否保存其修改的内容?": Yes saves
// and stays open when the save fails, No closes, Cancel stays.
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void reject() override;

protected:
    // True when closing now would lose what the user entered.
    virtual bool hasUnsavedChanges() const = 0;
    // Saves; false keeps the dialog open.
    virtual bool saveChanges() = 0;
    // Title of the question; the window title unless a dialog says otherwise.
    virtual QString questionTitle() const { return windowTitle(); }

    // Closes with `result` without asking again (after a save, or OK).
    void closeWithoutAsking(int result);
    void closeEvent(QCloseEvent* event) override;

private:
    bool mayClose();
    bool m_closing = false;
};

} // namespace k7::ui
