#pragma once
#include "admin/data/MarketStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace k7::admin {

// frmMarket "市场管理": one market of the coded market tree.
class MarketDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit MarketDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* field(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QPushButton* helpButton(int index) const { return m_help[index]; }
    QCheckBox* acnBox() const { return m_acn; }
    QCheckBox* activeBox() const { return m_active; }
    // What the pickers set: the type, the parent (key and name).
    void chooseType(const QString& type);
    void chooseParent(const QString& id, const QString& name);
    QString parentKey() const;

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadMarket();
    void pickType();
    void pickParent();

    MarketStore m_store;
    std::optional<ui::RecordBinding<Market>> m_fields;
    std::vector<QLineEdit*> m_boxes;  // indexes as the control array: 0..8, 5 unused
    QPushButton* m_help[2];
    QCheckBox* m_acn;
    QCheckBox* m_sofres;
    QCheckBox* m_active;
};

} // namespace k7::admin
