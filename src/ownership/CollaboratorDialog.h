#pragma once
#include "dialogs/PickList.h"
#include "ownership/data/OwnershipStore.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::ownership {

// What the collaborator dialog hands back when a client's users changed:
// the changed clients and every user listed, each with its client.
struct CollaboratorAnswer {
    QList<qint64> changed;
    std::vector<Collaborator> users;
};

// frmCollaborator "设定合作人员": the chosen clients on the left, the users
// who may see the client clicked there on the right; users are added with
// the multiple-choice picker and removed. The dialog writes nothing.
class CollaboratorDialog : public QDialog {
    Q_OBJECT
public:
    CollaboratorDialog(const OwnershipStore& store, const QList<qint64>& clients, QWidget* parent = nullptr);

    // Opens the dialog modally; nullopt when there is nothing to write
    // (closed, or saved without a changed client).
    static std::optional<CollaboratorAnswer> ask(const OwnershipStore& store, const QList<qint64>& clients,
                                                 QWidget* parent);
    // The picker behind 增加; tests answer it.
    static std::function<std::optional<dialogs::PickAnswer>(QWidget* parent)>& picker();

    grid::Grid* clientGrid() const { return m_clients; }
    grid::Grid* userGrid() const { return m_users; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

    // The client of the current left row; 0 without one.
    qint64 currentClient() const;
    void showClientUsers();
    void addUsers();
    void removeUser();
    // 保存: the answer when a client changed.
    void save();
    const std::optional<CollaboratorAnswer>& answer() const { return m_answer; }

private:
    void addUserRow(const Collaborator& c);
    void markChanged();

    grid::Grid* m_clients;
    grid::Grid* m_users;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_save;
    QPushButton* m_close;
    std::optional<CollaboratorAnswer> m_answer;
};

} // namespace k7::ownership
