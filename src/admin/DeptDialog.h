/*
 * Declares the department record dialog, exposing its boxes and lists to callers, with the text
 * used for a stored key that no longer has a row.
 */
#pragma once
#include "admin/data/DeptStore.h"
#include "platform/widgets/RecordDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace k7::admin {

// frmDepartment "部门信息": one department of the company tree.
class DeptDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit DeptDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* idBox() const { return m_id; }
    QLineEdit* nameBox() const { return m_name; }
    QComboBox* companyList() const { return m_company; }
    QComboBox* parentList() const { return m_parent; }
    QPlainTextEdit* remarkBox() const { return m_remark; }

    // An entry for a stored key that no longer exists.
    static QString missingText(const QString& key);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    // FillDepartmentLists must run before LoadDepartment, since the load selects entries the fill
    // created.
    void FillDepartmentLists();
    void LoadDepartment();

    DeptStore m_store;
    // The widgets are created in the constructor under the dialog, so Qt's parent ownership
    // deletes them.
    QLineEdit* m_id;
    QLineEdit* m_name;
    QComboBox* m_company;
    QComboBox* m_parent;
    QPlainTextEdit* m_remark;
};

} // namespace k7::admin
