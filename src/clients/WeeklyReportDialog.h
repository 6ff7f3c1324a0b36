#pragma once
#include "clients/data/WeeklyReport.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace k7::grid {
class DateCellEditor;
class Grid;
}

namespace k7::clients {

// "报表打印" of both workspaces: the signed-in user's weekly work report
// over the party's tables, with the logo of the party it was opened for.
class WeeklyReportDialog : public QDialog {
    Q_OBJECT
public:
    WeeklyReportDialog(const WorkspaceTables& tables, qint64 party, QWidget* parent = nullptr);

    grid::Grid* reports() const { return m_reports; }
    QComboBox* logoList() const { return m_logo; }
    grid::DateCellEditor* startDate() const { return m_start; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The workbook made by 确定; empty when none was made.
    const QString& printedPath() const { return m_printed; }

    // 确定: makes the report and closes.
    void print();

private:
    bool makeReport();

    const WorkspaceTables& m_tables;
    qint64 m_party;
    grid::Grid* m_reports;
    QComboBox* m_logo;
    grid::DateCellEditor* m_start;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_printed;
};

} // namespace k7::clients
