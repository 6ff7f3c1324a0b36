/*
 * Edits which users may see each of a set of clients, without writing anything itself. The
 * constructor loads the clients and all their users once from the store. Every user of every
 * client goes into one grid, and showClientUsers hides the rows not belonging to the current
 * client. addUsers and removeUser change that grid and set the current client's hidden Flag cell
 * to "1". save collects the flagged clients and, if there are any, every user row into the answer
 * that ask() returns.
 */
#include "ownership/CollaboratorDialog.h"

#include "core/PickCatalogue.h"
#include "core/StoreCalls.h"
#include "platform/grid/Grid.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

namespace k7::ownership {

namespace {

// Widths are given in twips and converted by grid::twips. Every column built here is read-only.
grid::Column gridColumn(const char* key, const char* header, int width, bool hidden = false)
{
    grid::Column c;
    c.key = QString::fromLatin1(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = grid::twips(width);
    c.hidden = hidden;
    c.editable = false;
    return c;
}

grid::Grid* listGrid(QWidget* parent, const char* name, const char* accessible, std::vector<grid::Column> cols)
{
    auto* g = new grid::Grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(QString::fromUtf8(accessible));
    // A keyless first column, 330 twips wide, goes before the given columns and is the grid's
    // single fixed column.
    grid::Column head;
    head.width = grid::twips(330);
    head.editable = false;
    cols.insert(cols.begin(), head);
    g->setColumns(std::move(cols));
    g->setFixedColumns(1);
    g->setEditable(false);
    g->setSelectionMode(grid::Grid::Selection::SingleRow);
    g->setStretchLastColumn(true);
    return g;
}

} // namespace

std::function<std::optional<dialogs::PickAnswer>(QWidget*)>& CollaboratorDialog::picker()
{
    // The default picker is built once, and a reference to it is returned, so a caller can replace
    // it. The default one looks up the collaborator pick definition and runs its query with an
    // empty UserContext.
    static std::function<std::optional<dialogs::PickAnswer>(QWidget*)> pick = [](QWidget* parent) {
        const core::PickDef* def = core::FindPick(OwnershipStore::collaboratorPickKey());
        return dialogs::ShowComplete(def->caption, core::PickQuery(def->key, UserContext()), QString(), parent);
    };
    return pick;
}

CollaboratorDialog::CollaboratorDialog(const OwnershipStore& store, const QList<qint64>& clients, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCollaborator"));
    setWindowTitle(QStringLiteral("设定合作人员"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(grid::twips(10305), grid::twips(6750));

    m_clients = listGrid(this, "vsgClient", "客户列表",
                         {gridColumn("Flag", "Flag", 900, true), gridColumn("Client_ID", "Client_ID", 900, true),
                          gridColumn("Client_Name", "客户名称", 1995), gridColumn("Company_Name", "所属公司", 1995)});
    m_users = listGrid(this, "vsgUser", "客户权限列表",
                       {gridColumn("Client_ID", "Client_ID", 900, true), gridColumn("User_ID", "User_ID", 900, true),
                        gridColumn("User_Name", "用户名称", 1200), gridColumn("Company_Name", "公司名称", 1995),
                        gridColumn("Dept_Name", "部门名称", 1500)});
    auto* left = new QGroupBox(QStringLiteral("客户列表"), this);
    left->setObjectName(QStringLiteral("fraClient"));
    (new QVBoxLayout(left))->addWidget(m_clients);
    auto* right = new QGroupBox(QStringLiteral("客户权限列表"), this);
    right->setObjectName(QStringLiteral("fraSecurity"));
    auto* r = new QVBoxLayout(right);
    r->addWidget(m_users);
    m_add = new QPushButton(QStringLiteral("增加"), right);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_remove = new QPushButton(QStringLiteral("移除"), right);
    m_remove->setObjectName(QStringLiteral("cmdRemove"));
    auto* edit = new QHBoxLayout;
    edit->addStretch(1);
    edit->addWidget(m_add);
    edit->addWidget(m_remove);
    r->addLayout(edit);
    m_save = new QPushButton(QStringLiteral("保存"), this);
    m_save->setObjectName(QStringLiteral("cmdSave"));
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {m_add, m_remove, m_save, m_close})
        b->setAutoDefault(false);
    auto* panes = new QHBoxLayout;
    // The stretch factors 4650 and 5325 split the width roughly 47 to 53 between the two panes.
    panes->addWidget(left, 4650);
    panes->addWidget(right, 5325);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* box = new QVBoxLayout(this);
    box->addLayout(panes, 1);
    box->addLayout(buttons);

    connect(m_clients, &grid::Grid::currentCellChanged, this, [this] { showClientUsers(); });
    connect(m_add, &QPushButton::clicked, this, &CollaboratorDialog::addUsers);
    connect(m_remove, &QPushButton::clicked, this, &CollaboratorDialog::removeUser);
    connect(m_save, &QPushButton::clicked, this, &CollaboratorDialog::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // If the read fails, the dialog stays open with both grids empty. currentClient is then 0, so
    // 增加 does nothing.
    auto set = store.collaborators(clients);
    if (!set) {
        core::ReportReadError(this, set.error());
        return;
    }
    for (const CollaboratorSet::Client& c : set->clients) {
        const int row = m_clients->addRow();
        // Every client starts unflagged, and only markChanged turns the flag to "1".
        m_clients->setText(row, QStringLiteral("Flag"), QStringLiteral("0"));
        m_clients->setValue(row, QStringLiteral("Client_ID"), c.id);
        m_clients->setText(row, QStringLiteral("Client_Name"), c.name);
        m_clients->setText(row, QStringLiteral("Company_Name"), c.companyName);
    }
    for (const Collaborator& u : set->users)
        addUserRow(u);
    // The first client is made current on its visible name column so that its users show at once.
    if (m_clients->rowCount() > 0)
        m_clients->setCurrentCell(0, m_clients->columnByKey(QStringLiteral("Client_Name")));
    // This also runs with no clients; the client is then 0, and every user row with a client id is
    // hidden.
    showClientUsers();
}

std::optional<CollaboratorAnswer> CollaboratorDialog::ask(const OwnershipStore& store, const QList<qint64>& clients,
                                                          QWidget* parent)
{
    CollaboratorDialog dialog(store, clients, parent);
    dialog.exec();
    return dialog.answer();
}

qint64 CollaboratorDialog::currentClient() const
{
    const int row = m_clients->currentRow();
    return row >= 0 ? m_clients->value(row, QStringLiteral("Client_ID")).toLongLong() : 0;
}

void CollaboratorDialog::showClientUsers()
{
    const qint64 client = currentClient();
    for (int r = 0; r < m_users->rowCount(); ++r)
        m_users->setRowHidden(r, m_users->value(r, QStringLiteral("Client_ID")).toLongLong() != client);
}

void CollaboratorDialog::addUserRow(const Collaborator& c)
{
    const int row = m_users->addRow();
    m_users->setValue(row, QStringLiteral("Client_ID"), c.client);
    m_users->setText(row, QStringLiteral("User_ID"), c.userId);
    m_users->setText(row, QStringLiteral("User_Name"), c.userName);
    m_users->setText(row, QStringLiteral("Company_Name"), c.companyName);
    m_users->setText(row, QStringLiteral("Dept_Name"), c.deptName);
}

void CollaboratorDialog::markChanged()
{
    const int row = m_clients->currentRow();
    if (row >= 0)
        m_clients->setText(row, QStringLiteral("Flag"), QStringLiteral("1"));
}

void CollaboratorDialog::addUsers()
{
    const qint64 client = currentClient();
    // With no current client there is nothing to add users to, so the picker is not shown.
    if (client == 0)
        return;
    const auto chosen = picker()(this);
    if (!chosen)
        return;
    // Each chosen row gives the user id in cell 0, the name in cell 1, the department in cell 2
    // and the company in cell 3. Missing cells read as empty strings through value().
    for (const QStringList& cells : *chosen) {
        if (cells.isEmpty())
            continue;
        // A user listed for the client already is not listed twice.
        bool listed = false;
        for (int r = 0; r < m_users->rowCount() && !listed; ++r)
            listed = m_users->value(r, QStringLiteral("Client_ID")).toLongLong() == client
                     && m_users->text(r, QStringLiteral("User_ID")) == cells.value(0);
        if (!listed)
            addUserRow({client, cells.value(0), cells.value(1), cells.value(3), cells.value(2)});
    }
    // The client is flagged once the picker returns, even when every chosen user was already
    // listed.
    markChanged();
    showClientUsers();
}

void CollaboratorDialog::removeUser()
{
    const int row = m_users->currentRow();
    // A hidden row belongs to another client, so it is never removed from here.
    if (row < 0 || row >= m_users->rowCount() || m_users->isRowHidden(row))
        return;
    m_users->removeRow(row);
    // The other rows keep their hidden state, so showClientUsers is not needed after a removal.
    markChanged();
}

void CollaboratorDialog::save()
{
    CollaboratorAnswer a;
    for (int r = 0; r < m_clients->rowCount(); ++r) {
        if (m_clients->text(r, QStringLiteral("Flag")) == QLatin1String("1"))
            a.changed << m_clients->value(r, QStringLiteral("Client_ID")).toLongLong();
    }
    if (!a.changed.isEmpty()) {
        // All user rows go into the answer, not only those of flagged clients. With clients A
        // (flagged) and B (unflagged), changed is [A], and users holds the rows of both A and B.
        for (int r = 0; r < m_users->rowCount(); ++r)
            a.users.push_back({m_users->value(r, QStringLiteral("Client_ID")).toLongLong(),
                               m_users->text(r, QStringLiteral("User_ID")), m_users->text(r, QStringLiteral("User_Name")),
                               m_users->text(r, QStringLiteral("Company_Name")),
                               m_users->text(r, QStringLiteral("Dept_Name"))});
        m_answer = std::move(a);
    }
    // The dialog is accepted even when nothing was flagged; ask() then returns nullopt.
    accept();
}

} // namespace k7::ownership
