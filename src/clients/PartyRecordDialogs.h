#pragma once
#include "clients/data/PartyRecords.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class DateCellEditor;
}

namespace k7::clients {

// The record dialogs of a party's contact persons, contact records and
// documents. Each is made for the client or the vendor tables by its kind;
// a new record takes the party's key in the request's hint.

// "联系人员": one contact person.
class ContactDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    ContactDialog(ContactKind kind, const RecordRequest& request, QWidget* parent = nullptr);

    // Boxes by column (Linkman, Name1, Dept, Title, Tel_Office, …, Remark).
    QLineEdit* box(const QString& column) const { return m_boxes.value(column); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QComboBox* sexList() const { return m_sex; }
    QCheckBox* mainBox() const { return m_main; }
    grid::DateCellEditor* birthday() const { return m_birthday; }
    QTabWidget* tabs() const { return m_tabs; }
    // A value a pick list would give to Dept, Title, Contact_P1 or Contact_P2.
    void choose(const QString& column, const QString& value);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void pick(const QString& column);
    Result<Contact> fromFields() const;

    ContactStore m_store;
    qint64 m_party = 0;
    QTabWidget* m_tabs;
    QHash<QString, QLineEdit*> m_boxes;
    QPlainTextEdit* m_remark;
    QComboBox* m_sex;
    QCheckBox* m_main;
    grid::DateCellEditor* m_birthday;
    std::optional<ui::RecordBinding<Contact>> m_fields;
};

// How a contact record dialog takes its way and category.
struct VisitForm {
    // false: drop-down lists of the lookup tables; true: locked boxes filled
    // from pick lists.
    bool pickedLists = false;
};

// "联系记录": one contact record with the party's next contact date.
class VisitDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // `chance`: the sales opportunity a new record belongs to, 0 for none.
    VisitDialog(VisitKind kind, const RecordRequest& request, qint64 chance = 0, QWidget* parent = nullptr,
                VisitForm form = {});

    QComboBox* contactList() const { return m_contact; }
    // The way and the category: lists, or boxes with pick lists.
    QComboBox* kindList() const { return m_kindList; }
    QComboBox* typeList() const { return m_typeList; }
    QLineEdit* kindBox() const { return m_kindBox; }
    QLineEdit* typeBox() const { return m_typeBox; }
    QLineEdit* staffBox() const { return m_staff; }
    QCheckBox* validBox() const { return m_valid; }
    grid::DateCellEditor* nextContact() const { return m_next; }
    QPlainTextEdit* recordBox() const { return m_remark; }
    // The staff member a pick would give.
    void chooseStaff(const QString& userId, const QString& userName);
    // The way ("Visit_Kind") or category ("Visit_Type") a pick would give.
    void choose(const QString& column, const QString& value);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void fillLists();
    void load();
    Visit fromFields() const;
    QString kindText() const;
    QString typeText() const;

    VisitStore m_store;
    VisitForm m_form;
    qint64 m_party = 0, m_chance = 0;
    QComboBox* m_contact;
    QComboBox* m_kindList = nullptr;
    QComboBox* m_typeList = nullptr;
    QLineEdit* m_kindBox = nullptr;
    QLineEdit* m_typeBox = nullptr;
    QLineEdit* m_staff;
    QCheckBox* m_valid;
    grid::DateCellEditor* m_next;
    QPlainTextEdit* m_remark;
};

// "相关文档": one document registered by its path.
class DocumentDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    DocumentDialog(DocumentKind kind, const RecordRequest& request, qint64 chance = 0, QWidget* parent = nullptr);

    QLineEdit* pathBox() const { return m_path; }
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* typeBox() const { return m_type; }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QPushButton* pathButton() const { return m_pathButton; }
    // The type a pick would give.
    void chooseType(const QString& type);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void choosePath();
    Result<Document> fromFields() const;

    DocumentStore m_store;
    qint64 m_party = 0, m_chance = 0;
    QLineEdit* m_path;
    QLineEdit* m_name;
    QLineEdit* m_type;
    QPlainTextEdit* m_remark;
    QPushButton* m_pathButton;
    std::optional<ui::RecordBinding<Document>> m_fields;
};

} // namespace k7::clients
