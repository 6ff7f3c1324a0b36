/*
 * Declares the company record dialog, which exposes its text boxes by number and the logo box's
 * picture and buttons, and overrides the RecordDialog save, clear and first-focus hooks.
 */
#pragma once
#include "admin/data/CompanyStore.h"
#include "admin/LogoBox.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace k7::admin {

// frmCompany "公司信息": one company with its logo.
class CompanyDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit CompanyDialog(const RecordRequest& request, QWidget* parent = nullptr);

    // at() throws std::out_of_range for any index outside 0 to 17.
    QLineEdit* field(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QLabel* logo() const { return m_logo->picture(); }
    QPushButton* changeLogoButton() const { return m_logo->changeButton(); }
    QPushButton* clearLogoButton() const { return m_logo->clearButton(); }

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;

private:
    void LoadCompany();
    Result<Company> fromBoxes() const;

    CompanyStore m_store;
    std::vector<QLineEdit*> m_boxes;
    // Held in an optional because the binding can only be built once the boxes exist under the
    // dialog.
    std::optional<ui::RecordBinding<Company>> m_fields;
    LogoBox* m_logo;
};

} // namespace k7::admin
