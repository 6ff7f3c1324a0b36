/*
 * Declares the product record dialog: eleven line boxes addressed by control-array index, an
 * active check box, two lookup buttons and an optional record binding, all over a product store.
 * It overrides the base dialog's save, clear, first-field and event-filter hooks.
 */
#pragma once
#include "admin/data/ProductStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace k7::admin {

// frmProduct "产品管理": one product of a client.
class ProductDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit ProductDialog(const RecordRequest& request, QWidget* parent = nullptr);

    // at() throws std::out_of_range for an index outside the boxes built, 0..10.
    QLineEdit* field(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QCheckBox* activeBox() const { return m_active; }
    // What the pickers set.
    void chooseClient(qint64 id, const QString& name);
    void chooseCategory(const QString& category);

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadProduct();
    void pickClient();
    void pickCategory();

    ProductStore m_store;
    // The binding is optional so it can be emplaced in the constructor once the boxes exist.
    std::optional<ui::RecordBinding<Product>> m_fields;
    std::vector<QLineEdit*> m_boxes;  // 0..10 as the control array
    QPushButton* m_help[2];
    QCheckBox* m_active;
};

} // namespace k7::admin
