#pragma once
#include "ownership/OwnershipList.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace k7::ownership {

// frm0309 "客保审核": marked pending clients set audited, audited ones set
// pending, and the marked clients of the tab shown given a protection grade
// (only with the Change right on "ClientLevel").
class ProtectionAudit : public OwnershipList {
    Q_OBJECT
public:
    explicit ProtectionAudit(QWidget* parent = nullptr);

    QPushButton* checkedButton() const { return m_setChecked; }
    QPushButton* uncheckedButton() const { return m_setUnchecked; }
    QPushButton* gradeButton() const { return m_setGrade; }
    QComboBox* gradeBox() const { return m_grade; }

    void setChecked();
    void setUnchecked();
    void setGrade();

protected:
    void tabChanged() override;

private:
    void audit(bool checked);

    QPushButton* m_setChecked;
    QPushButton* m_setUnchecked;
    QComboBox* m_grade;
    QPushButton* m_setGrade;
    bool m_mayGrade = false;
};

// frm0310 "所属人员分配": the marked clients given the owner chosen in the
// owner box, set free, or their collaborators set in the collaborator dialog.
class OwnerAssignment : public OwnershipList {
    Q_OBJECT
public:
    explicit OwnerAssignment(QWidget* parent = nullptr);

    QPushButton* ownerButton() const { return m_setOwner; }
    QPushButton* freeButton() const { return m_setFree; }
    QPushButton* collaboratorButton() const { return m_setCollaborators; }
    QLineEdit* ownerBox() const { return m_owner; }
    QPushButton* ownerPicker() const { return m_pick; }
    QString ownerId() const { return m_ownerId; }
    // What the owner picker answers (its first two cells).
    void chooseOwner(const QString& id, const QString& name);

    void pickOwner();
    void setOwner();
    void setFree();
    void setCollaborators();

protected:
    void tabChanged() override;

private:
    QPushButton* m_setFree;
    QPushButton* m_setCollaborators;
    QPushButton* m_setOwner;
    QLineEdit* m_owner;
    QPushButton* m_pick;
    QString m_ownerId;
};

// frm0311 "客户冲突查询": the active clients of every owner whose name holds
// any word of the search, within the filter.
class ConflictQuery : public OwnershipList {
    Q_OBJECT
public:
    explicit ConflictQuery(QWidget* parent = nullptr);

    QLineEdit* keywordBox() const { return m_keyword; }
    QPushButton* queryButton() const { return m_query; }
    // 查询: the words of the box become the search; the list is read.
    void search();

protected:
    SqlFragment searchCondition() const override { return m_words; }

private:
    QLineEdit* m_keyword;
    QPushButton* m_query;
    SqlFragment m_words;
};

} // namespace k7::ownership
