#pragma once
#include "admin/LogoBox.h"
#include "clients/data/PartyStore.h"
#include "platform/widgets/RecordDialog.h"

#include <QHash>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class DateCellEditor;
}

namespace k7::clients {

// How a party dialog looks: its names, captions and the few ways the client
// and the vendor dialogs differ.
struct PartyForm {
    QString objectName;    // frmClient
    QString caption;       // 客户信息
    QString nameCaption;   // 客户名称:*
    QString groupCaption;  // 客户集团:
    QString factCaption;   // 事实客户:
    QString logoCaption;   // 客户商标:
    // One caption per list of the kind, in its order; the lists of custom
    // items 1 and 2 take the system's custom captions instead.
    QStringList listCaptions;
    int listsBeforeProvince = 0;       // the province and city lists follow this many lists
    bool citiesFollowProvince = true;  // else the city list holds every city
    bool phoneTips = true;             // a tip shows the whole telephone and fax number
    int nameLength = 0;                // the shortest name a save accepts
};

// A client's or vendor's record dialog: pages "常规", "详细资料", "备注" and
// a fourth page of the subclass; province and city lists, the owner from a
// pick list of active users, the next-contact date, the logo (its type told
// by its content), the phone tip, and the record-dialog protocol. The save
// writes the row, the subclass's details, the owner's history and grant in
// one transaction.
class PartyDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    PartyDialog(std::unique_ptr<PartyStore> store, PartyForm form, const RecordRequest& request,
                QWidget* parent = nullptr);

    // Fields by column (the typed boxes), lists by column ("Company_ID",
    // the kind's lists, "Province", "City").
    QLineEdit* box(const QString& column) const { return m_boxes.value(column); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QComboBox* list(const QString& column) const { return m_lists.value(column); }
    QLineEdit* ownerBox() const { return m_owner; }
    QPushButton* ownerButton() const { return m_ownerButton; }
    grid::DateCellEditor* nextContact() const { return m_next; }
    QCheckBox* activeBox() const { return m_active; }
    QCheckBox* factBox() const { return m_fact; }
    QLabel* logo() const { return m_logo->picture(); }
    QPushButton* changeLogoButton() const { return m_logo->changeButton(); }
    QPushButton* clearLogoButton() const { return m_logo->clearButton(); }
    QFrame* tip() const { return m_tip; }
    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* registeredBox() const { return m_created; }
    QLineEdit* firstContactBox() const { return m_first; }
    QLineEdit* lastContactBox() const { return m_last; }

    // The owner a pick would give (the pick list calls it).
    void chooseOwner(const QString& userId, const QString& userName);
    // The logo file a choice would give (the file dialog calls it).
    void chooseLogo(const QString& path);
    qint64 key() const { return m_key; }

protected:
    PartyStore& store() const { return *m_store; }
    const PartyForm& form() const { return m_form; }
    // The fourth page (added to tabs() before open()), its loading, its
    // checks and its rows in the save.
    virtual void loadDetails(qint64) {}
    // False when the details refuse the save (having said why).
    virtual bool checkDetails() { return true; }
    virtual PartyStore::Details detailsWriter() { return {}; }
    // After the commit (log rows of the details, the state they keep).
    virtual void detailsSaved(qint64) {}
    virtual void clearDetails() {}
    // Shows a refusal on the page of its field.
    void refuse(const StoreError& error);

    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Fills the lists and loads the record; the subclass's constructor runs
    // it once its page exists.
    void open();

private:
    void build();
    void fillLists();
    void fillCities(std::optional<int> province);
    void loadParty();
    void pickOwner();
    void markChanged();
    Party fromFields() const;

    std::unique_ptr<PartyStore> m_store;
    PartyForm m_form;
    qint64 m_key = 0;
    QTabWidget* m_tabs = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
    QHash<QString, QComboBox*> m_lists;
    QPlainTextEdit* m_remark = nullptr;
    QLineEdit* m_owner = nullptr;
    QPushButton* m_ownerButton = nullptr;
    grid::DateCellEditor* m_next = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_fact = nullptr;
    QLineEdit* m_created = nullptr;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    admin::LogoBox* m_logo = nullptr;
    QFrame* m_tip = nullptr;
    QLabel* m_tipText = nullptr;
    int m_cityProvince = -1;  // the province whose cities the city list holds
    // The loaded province and city; one that could not be read is kept
    // while its list shows no choice.
    // What the record held, and whether the lists could show it.
    Held<int> m_loadedProvince = 0, m_loadedCity = 0;
    bool m_provinceShown = true, m_cityShown = true;
    QVariant m_provinceAtLoad;
};

} // namespace k7::clients
