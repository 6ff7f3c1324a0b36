#pragma once
#include "platform/store/RecordRequest.h"
#include "platform/store/Store.h"

#include <QDialog>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QCloseEvent;
class QHBoxLayout;
class QShowEvent;
class QLineEdit;
class QPushButton;

namespace k7::ui {

// A modal dialog that edits one record.
//
// Closing it (取消, Esc, the close box) with unsaved changes asks "数据已被修改,
// 是否保存其修改的内容?": Yes saves and stays open when the save fails, No
// closes, Cancel stays. A read-only dialog never asks.
//
// Dialogs made with a RecordRequest get the rest of the shared behaviour: the
// changed and loading flags, OK ("请输入相关的数据!" on a new untouched record),
// "连续新增", read-only mode (only "关闭"), focus colours, Enter as Tab, capital
// letters in code boxes, and the typed result. They implement saveRecord()
// and, for "连续新增", clearForNext().
class RecordDialog : public QDialog {
    Q_OBJECT
public:
    // Dialogs that keep their own state and answer the two virtuals below.
    explicit RecordDialog(QWidget* parent = nullptr);
    explicit RecordDialog(RecordRequest request, QWidget* parent = nullptr);
    ~RecordDialog() override;
    void reject() override;

    const RecordRequest& request() const { return m_request; }
    const RecordResult& recordResult() const { return m_result; }
    // Shows the dialog modally and hands back what it did.
    RecordResult run();

    bool isChanged() const { return m_changed; }
    bool isLoading() const { return m_loading > 0; }
    bool isReadOnly() const { return m_request.isReadOnly(); }
    QCheckBox* continuousBox() const { return m_continuous; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Where a lost connection leads (the reconnect dialog); set by the program.
    static std::function<void(QWidget* parent)>& connectionLostHandler();

protected:
    // True when closing now would lose what the user entered.
    virtual bool hasUnsavedChanges() const { return m_changed && !isReadOnly(); }
    // Saves; false keeps the dialog open.
    virtual bool saveChanges() { return commitSave(); }
    // Title of the question; the window title unless a dialog says otherwise.
    virtual QString questionTitle() const { return windowTitle(); }

    // Writes the record. On success sets `savedKey` and returns true; on
    // failure shows why (showError) and returns false: the dialog stays
    // open with the changed flag set.
    virtual bool saveRecord(QString& savedKey);
    // "连续新增" after a save: empties the fields for the next new record.
    virtual void clearForNext() {}
    // The focus after "连续新增" and after "请输入相关的数据!".
    virtual QWidget* firstField() const { return nullptr; }

    // The row below the fields: "连续新增", "确定", "取消" set for the mode
    // (an existing record hides "连续新增"; read-only also hides "确定" and
    // captions "取消" "关闭").
    QHBoxLayout* recordButtons();
    // Each change of these fields sets the changed flag (not while loading):
    // text boxes, lists (chosen or typed), check boxes, date and number
    // boxes, a grid's edited cells, and a field made of such fields (an
    // optional date) through its parts. Their focus colours and keys follow
    // the house style; Enter starts a new line only in multi-line boxes and
    // stays a grid's own.
    void track(std::initializer_list<QWidget*> fields);
    // Letters typed into a code box turn to capitals.
    void typeCapitals(QLineEdit* box);
    void setChanged(bool changed) { m_changed = changed; }
    // Records a save made outside saveRecord (own-state dialogs).
    void markSaved(const QString& key = {});
    // Shows a store's refusal or failure under the dialog's caption and
    // focuses the field of a refusal: the widget whose "column" property
    // (or objectName) is the error's field.
    void showError(const StoreError& error);

    // Fills made under a Loading guard leave the changed flag alone.
    class Loading {
    public:
        explicit Loading(RecordDialog& d) : m_d(d) { ++m_d.m_loading; }
        ~Loading() { --m_d.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        RecordDialog& m_d;
    };

    // OK: save when changed, then close or ("连续新增") clear for the next.
    void ok();
    // saveRecord with its bookkeeping; "修改保存成功!" on success.
    bool commitSave();
    // Closes with `result` without asking again (after a save, or OK).
    void closeWithoutAsking(int result);
    void closeEvent(QCloseEvent* event) override;
    // The first time it opens, the dialog is made wide enough for the
    // visible columns of its tables (on any of its pages), as far as the
    // screen allows, and each table shows its first column.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTables();
    bool mayClose();
    void watch(QWidget* field);
    static bool isField(const QWidget* w);

private slots:
    void fieldChanged();

private:

    RecordRequest m_request;
    RecordResult m_result;
    bool m_changed = false;
    int m_loading = 0;
    bool m_closing = false;
    bool m_fitted = false;
    QCheckBox* m_continuous = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace k7::ui
