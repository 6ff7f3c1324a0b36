#pragma once
// The run-down list (frm0210), "广告播出编排": the stored run-downs of the
// media in the user's scope; New asks for a medium and day, Open and New
// hand the run-down to the editor.
#include "airing/data/RundownStore.h"
#include "dialogs/ListWindow.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QPushButton;

namespace k7::ui {
class DateEdit;
}

namespace k7::airing {

// frmAdListAdd: the medium and airing day of a new run-down.
class RundownAddDialog : public QDialog {
    Q_OBJECT
public:
    explicit RundownAddDialog(const std::vector<RundownMedium>& media, QWidget* parent = nullptr);

    QComboBox* mediaBox() const { return m_media; }
    ui::DateEdit* dateBox() const { return m_date; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The chosen medium's ID (empty when none) and the day as "yyyymmdd".
    QString mediaId() const;
    QString showDate() const;
    // "确定": refuses without a medium.
    void confirm();

private:
    std::vector<RundownMedium> m_choices;
    QComboBox* m_media;
    ui::DateEdit* m_date;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

class RundownList : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit RundownList(QWidget* parent = nullptr);
    ~RundownList() override;

    // The dialog of New while it is shown, or kept after a refused duplicate.
    RundownAddDialog* addDialog() const { return m_add.get(); }

    SqlFragment listQuery() const override;

protected:
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    QString stateMask(bool hasRows) const override;
    bool fillRows() override;
    void runCommand(core::ToolbarKey key) override;

private:
    RundownStore store() const;

    std::unique_ptr<RundownAddDialog> m_add;
    bool m_printAlways = false;  // after a delete Print stays offered
};

} // namespace k7::airing
