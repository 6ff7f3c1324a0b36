#pragma once
#include "media/data/MediaStore.h"
#include "platform/database/SqlFragment.h"
#include "platform/widgets/RecordDialog.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::media {

// The vendors a medium may be paired with: every vendor, by key, with the
// pick list's titles. Neither the user's vendor scope nor the vendor's audit
// narrows it: the pairs serve every user of the medium.
SqlFragment vendorPickQuery();

// frmMedia "广告媒体管理": a medium with its vendors, ad lengths and covered
// markets on five tabs.
class MediaDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit MediaDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* field(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QComboBox* typeList() const { return m_type; }
    QComboBox* parentList() const { return m_parent; }
    QCheckBox* sourceBox() const { return m_source; }
    QCheckBox* activeBox() const { return m_active; }
    QCheckBox* showAllBox() const { return m_showAll; }
    QTabWidget* tabs() const { return m_tabs; }
    grid::Grid* vendorGrid() const { return m_vendors; }
    grid::Grid* lengthGrid() const { return m_lengths; }
    grid::Grid* marketGrid() const { return m_markets; }
    QPushButton* deleteButton(int index) const { return m_delete[size_t(index)]; }
    QPushButton* selectButton(int index) const { return m_select[size_t(index)]; }

    // What the pick lists set.
    void chooseMarket(const QString& id, const QString& name);
    void chooseLevel(const QString& level, const QString& name);
    // A vendor for `row` of the vendor grid; refused when already listed.
    void chooseVendor(int row, qint64 id, const QString& name);
    // Ticked rows of the standard-length list: media type, length, name, description.
    void importLengths(const QList<QStringList>& rows);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillLists();
    void LoadMedia();
    Medium collect() const;
    void typeChosen();
    void FilterMarketRows();
    void deleteRow(int index);
    void setAllTicks(bool on);
    void updateDeleteButton(int index);
    void pickMarket();
    void pickLevel();
    void pickVendor(int row);
    void import();
    void setLengthRows(const std::vector<MediaLength>& lengths);

    MediaStore m_store;
    QString m_systemType;
    std::vector<QLineEdit*> m_boxes;  // 0..13 as the control array; gaps stay empty
    QPlainTextEdit* m_remark = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_parent = nullptr;
    QCheckBox* m_source = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_showAll = nullptr;
    QTabWidget* m_tabs = nullptr;
    grid::Grid* m_vendors = nullptr;
    grid::Grid* m_lengths = nullptr;
    grid::Grid* m_markets = nullptr;
    std::array<QPushButton*, 2> m_delete{};
    std::array<QPushButton*, 2> m_select{};
    QPushButton* m_import = nullptr;
    QPushButton* m_marketHelp = nullptr;
    QPushButton* m_levelHelp = nullptr;
};

} // namespace k7::media
