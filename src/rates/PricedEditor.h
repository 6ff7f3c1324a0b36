#pragma once
#include "platform/widgets/RecordDialog.h"
#include "rates/PricedLineGrid.h"
#include "rates/data/RatecardStore.h"

#include <QCheckBox>
#include <QLineEdit>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace k7::rates {

// What the rate card and package editors share: the header of one medium
// and vendor over a period, the priced line grid, the medium and vendor
// pickers, the slot import, the row buttons and the frozen-column choice.
class PricedEditor : public ui::RecordDialog {
    Q_OBJECT
public:
    PricedEditor(const RecordRequest& request, bool package, QWidget* parent);

    PricedLineGrid* lines() const { return m_lines; }
    QLineEdit* field(int index) const;  // txtField(index)
    QDateEdit* date(int index) const { return index == 0 ? m_start : m_end; }
    QComboBox* frozenList() const { return m_frozen; }
    QPushButton* button(const QString& name) const;

    // Commands.
    void pickMedia();
    void pickVendor();
    void importSlots();
    // A medium chosen in the picker: code, name and user media type.
    void chooseMedium(const QString& mediaId, const QString& name, const QString& mediaType);
    void chooseVendor(int vendorId, const QString& name);

protected:
    // Lays out the line grid for the current medium and style.
    virtual void setUpColumns() = 0;
    virtual void mediumChanged(bool another) = 0;
    virtual void vendorChanged() {}
    // False keeps the vendor (the user would not lose lines).
    virtual bool vendorMayChange() { return true; }

    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The editor cannot be used (no default media type): only 关闭.
    void block();
    void fillFrozenList();
    // The lines of the grid, prices per length included.
    std::vector<PricedLine> collectLines(bool skipEmpty) const;
    void fillLines(const std::vector<PricedLine>& lines, bool slotWhenSet);
    // Shows a check's refusal and goes to its field or cell.
    void showIssue(const LineIssue& issue);
    QString captionOf(const QString& key) const;
    QString yyyymmdd(int index) const;
    void setDates(const QString& start, const QString& end);
    void setNumber(const QString& number);
    void readChoices();
    // The header fields cards and packages share, shown and taken back.
    template <class Header>
    void showHeader(const Header& h);
    template <class Header>
    void takeHeader(Header& h) const;
    // Shows a failed save or takes the saved number.
    bool finishSave(const Result<QString>& saved, QString& savedKey);

    Database& m_db;
    UserContext m_user;
    PriceSwitches m_switches;
    bool m_package;
    bool m_isNew;
    MediaKind m_kind;
    QString m_mediaId;
    Held<int> m_vendorId = 0;  // as loaded: unread lists nothing and saves nothing
    std::vector<MediaLength> m_lengths;

    QTabWidget* m_tabs;
    QWidget* m_page;
    QGridLayout* m_form;
    QVBoxLayout* m_pageLayout;
    QLineEdit* m_fields[6] = {};
    QDateEdit* m_start;
    QDateEdit* m_end;
    QCheckBox* m_active;
    QCheckBox* m_copyPrice;
    PricedLineGrid* m_lines;
    QComboBox* m_frozen;
    QHBoxLayout* m_rowButtons;
    QHBoxLayout* m_bottom = nullptr;
};

template <class Header>
void PricedEditor::showHeader(const Header& h)
{
    m_kind = h.kind;
    m_mediaId = h.mediaId;
    m_vendorId = h.vendorId;
    m_fields[0]->setText(h.mediaName);
    m_fields[1]->setText(h.vendorName);
    m_fields[3]->setText(h.materialRemark);
    m_fields[4]->setText(h.remark);
    setNumber(h.id);
    setDates(h.startDate, h.endDate);
    m_active->setChecked(h.active);
}

template <class Header>
void PricedEditor::takeHeader(Header& h) const
{
    h.id = m_fields[5]->text();
    h.mediaId = m_mediaId;
    h.mediaName = m_fields[0]->text();
    h.vendorId = m_vendorId;
    h.vendorName = m_fields[1]->text();
    h.startDate = yyyymmdd(0);
    h.endDate = yyyymmdd(1);
    h.materialRemark = m_fields[3]->text();
    h.remark = m_fields[4]->text();
    h.active = m_active->isChecked();
}

} // namespace k7::rates
