#pragma once
#include "admin/data/FlowStore.h"
#include "platform/widgets/RecordDialog.h"

#include <array>
#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::admin {

// frmFlow: the approval steps and who may handle each. Edits stay in the
// grids until 确定 replaces the five tables.
class FlowEditor : public ui::RecordDialog {
    Q_OBJECT
public:
    // `rights` as the menu command left them: Change edits, Read alone views.
    explicit FlowEditor(const QString& rights, QWidget* parent = nullptr);

    // The value picked for a participant list (kind 0..3); nullopt when cancelled.
    using Picker = std::function<std::optional<QString>(ParticipantKind kind)>;
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    grid::Grid* stepGrid() const { return m_steps; }
    grid::Grid* detailGrid(int kind) const { return m_detail[size_t(kind)]; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* insertButton() const { return m_insert; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_del; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool isEditable() const { return m_editable; }
    bool changed() const { return m_changed; }

    // The workflow as the grids hold it; a colour cell that does not read
    // counts as no colour (readColors refuses it first).
    Workflow collect() const;
    // False after showing why a colour cell does not read, with that cell current.
    bool readColors();

    void insertStep();
    void appendParticipant();
    void deleteRow();
    void pickColor(int row);
    void pickParticipant(int kind, int row);
    bool save();

protected:
    bool hasUnsavedChanges() const override { return m_changed && m_editable; }
    bool saveChanges() override { return save(); }

private:
    void build();
    void render(const Workflow& flow, int currentStep);
    void filterDetails();
    void updateButtons();
    void paintColor(int row);
    int currentStep() const;

    Workflow m_flow;  // as loaded: carries what the grids do not show
    bool m_editable = true;
    bool m_changed = false;
    bool m_loading = false;
    Picker m_picker;
    QTabWidget* m_tabs = nullptr;
    grid::Grid* m_steps = nullptr;
    std::array<grid::Grid*, 4> m_detail{};
    QPushButton* m_insert = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_del = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace k7::admin
