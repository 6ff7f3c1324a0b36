#pragma once
#include "lists/ListDefinition.h"
#include "platform/widgets/RecordDialog.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace k7::grid {
class Grid;
}

namespace k7::lists {

// The editor of one program's list definition: its header, grid columns
// and filter fields, saved together in one transaction.
class TemplateEditDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    // The request's key names the program; editable only for a group
    // holding the Change right on the group program.
    explicit TemplateEditDialog(const RecordRequest& request, QWidget* parent = nullptr);

    void InitDefinitionEditor();
    void LoadDefinition(const QString& programId);
    bool CheckDefinition();
    bool TestListQuery();
    bool SaveDefinition();
    void RenumberColumnRows();

    // The definition as the controls hold it.
    ListDefinition definition() const;
    bool isReadOnly() const { return m_readOnly; }
    bool isChanged() const { return m_changed; }

    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* field(int i) const { return m_txt.value(i); }
    QPlainTextEdit* statement(int i) const { return i == 12 ? m_sql : m_where; }
    QComboBox* combo(int i) const { return m_cbo.value(i); }
    grid::Grid* columnGrid() const { return m_cols; }
    grid::Grid* filterGrid() const { return m_filters; }

public slots:
    void accept() override;
    void addFilterRow();
    void deleteFilterRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hasUnsavedChanges() const override { return m_changed && !m_readOnly; }
    bool saveChanges() override { return SaveDefinition(); }
    QString questionTitle() const override;

private:
    void setColumnRowCount(int n);
    void setFrozenEntries(int cols, const QString& keep);
    void changed() { m_changed = true; }
    bool fail(const QString& text, int page, QWidget* focus);
    bool failCell(const QString& text, int page, grid::Grid* g, int row, const QString& key);

    QString m_programId;
    bool m_readOnly = false;
    bool m_changed = false;
    QString m_focusText;
    QTabWidget* m_tabs;
    QVector<QLineEdit*> m_txt;
    QPlainTextEdit* m_sql;
    QPlainTextEdit* m_where;
    QVector<QComboBox*> m_cbo;
    grid::Grid* m_cols;
    grid::Grid* m_filters;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace k7::lists
