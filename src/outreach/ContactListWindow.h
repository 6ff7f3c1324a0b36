#pragma once
// The contact lists of the mass mail (frm0306 clients, frm0406 vendors) and
// of the address labels (frm0307, frm0407) on the analysis frame: one class
// each, told apart by a ContactSide. Rows are listed without row scope and
// may be trimmed by 移除 until the next read.
#include "analysis/AnalysisWindow.h"
#include "outreach/data/Labels.h"

class QHBoxLayout;
class QPushButton;

namespace k7::outreach {

class ContactListWindow : public analysis::AnalysisWindow {
    Q_OBJECT
public:
    const ContactSide& side() const { return m_side; }
    // Drops the selected rows from the grid (nothing is written).
    void removeSelected();
    // A cell of a data row by column key, so moved columns read right.
    QString cell(int row, const QString& key) const;

protected:
    ContactListWindow(const QString& form, const ContactSide& side, const QString& filterTitle, QWidget* parent);
    // The buttons under the grid, right-aligned after 移除.
    void addButton(QPushButton* button);
    std::optional<core::FilterFieldTable> filterFields() const override;

private:
    const ContactSide& m_side;
    QHBoxLayout* m_buttons = nullptr;
};

class MailListWindow : public ContactListWindow {
    Q_OBJECT
public:
    MailListWindow(const ContactSide& side, QWidget* parent = nullptr);
    // Every listed office address, top to bottom, joined by ",".
    QString recipients();
    // 发送: the one mail options window with the recipients, or the open
    // one brought to the front with what it holds.
    void send();

protected:
    void runCommand(core::ToolbarKey key) override;
};

class LabelListWindow : public ContactListWindow {
    Q_OBJECT
public:
    LabelListWindow(const ContactSide& side, QWidget* parent = nullptr);
    // Every listed row in grid order.
    std::vector<LabelRow> labelRows();
    // Print: the options dialog, then outputLabels.
    void printLabels();
    // What the chosen output makes of the listed rows.
    void outputLabels(LabelOutput choice, const Sender& sender);

protected:
    void runCommand(core::ToolbarKey key) override;
};

} // namespace k7::outreach
