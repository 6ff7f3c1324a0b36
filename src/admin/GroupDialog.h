/*
 * Declares the dialog that edits one user group: its ID, name, remark and active flag, and a
 * rights grid placed on tabs. The group's rights are held in a RightsTable next to a GroupStore.
 * The public accessors hand out the widgets, and the rights table read-only. saveRecord,
 * clearForNext and firstField are the record-dialog hooks. The private helpers load the group,
 * fill the grid row by row, react to cell edits and serve the select-column and clear-column
 * buttons.
 */
#pragma once
#include "admin/data/GroupStore.h"
#include "platform/widgets/RecordDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::admin {

// frmGroup "用户组管理": a group and its rights on every program of the catalogue.
class GroupDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit GroupDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* idBox() const { return m_id; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QCheckBox* activeBox() const { return m_active; }
    QTabWidget* tabs() const { return m_tabs; }
    grid::Grid* rightsGrid() const { return m_grid; }
    QPushButton* selectColumnButton() const { return m_selectCol; }
    QPushButton* clearColumnButton() const { return m_clearCol; }
    const RightsTable& rights() const { return m_rights; }

    // The list definition editor of the row's program; read-only as this dialog is.
    void openDefinition(int row);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void InitRightsGrid();
    void LoadUserGroup();
    void showRights();
    void showRow(int row);
    void cellEdited(int row, int column);
    void columnButton(bool select);
    int rightOfColumn(int column) const;

    GroupStore m_store;
    RightsTable m_rights;
    bool m_rightsRead = false;
    QTabWidget* m_tabs;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QPlainTextEdit* m_remark;
    QCheckBox* m_active;
    grid::Grid* m_grid;
    QPushButton* m_selectCol;
    QPushButton* m_clearCol;
};

} // namespace k7::admin
