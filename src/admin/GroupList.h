#pragma once
#include "dialogs/ListWindow.h"
#include "platform/store/RecordRequest.h"

namespace k7::admin {

// frm0806 "用户组管理": the groups, opened in the group dialog and deleted
// with their rights. No menu command opens it; whoever does sets the rights
// of the group program first.
class GroupList : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit GroupList(QWidget* parent = nullptr);

    // Selects the first row whose group ID is `key`; false when none is.
    bool selectGroup(const QString& key);

protected:
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    QString stateMask(bool hasRows) const override;
    bool fillRows() override;
    void runCommand(core::ToolbarKey key) override;

private:
    void afterDialog(const RecordResult& result);
    bool m_afterDelete = false;
};

} // namespace k7::admin
