#pragma once
// The two read-only airing queries on the list-window base: the run-down of
// a television or radio medium and day (frm0211), and what a newspaper or
// magazine publishes on a date (frm0213). Both take a date and a medium
// above the grid and read when 查询 (or Refresh) asks.
#include "airing/data/AiringQueryStore.h"
#include "dialogs/ListWindow.h"

#include <vector>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace k7::airing {

class AiringQueryWindow : public dialogs::ListWindow {
    Q_OBJECT
public:
    QDateEdit* dateBox() const { return m_date; }
    QComboBox* mediaBox() const { return m_mediaBox; }
    QPushButton* queryButton() const { return m_queryButton; }
    // The medium and date ("yyyymmdd") of the last query; what Print and
    // Log use, whatever the boxes show meanwhile.
    const QString& queriedMedia() const { return m_queriedMedia; }
    const QString& queriedDate() const { return m_queriedDate; }

    // 查询: the chosen medium's column settings, then the read.
    void query();

protected:
    AiringQueryWindow(QWidget* parent, const QString& name, const QString& caption, const QString& programId,
                      QueryMedia media);
    // Ends a window's constructor: the first read, or the empty window of
    // display mode 1.
    void start();

    // Fills the grid for the medium and date; false when the read failed
    // (reported).
    virtual bool readRows(const QString& mediaId, const QString& showDate) = 0;
    virtual void printQuery() = 0;
    QString logKey() const override { return QString(); }

    bool fillRows() override;
    QString stateMask(bool hasRows) const override;
    void runCommand(core::ToolbarKey key) override;
    AiringQueryStore store() const;

private:
    void applyColumnSettings();

    QDateEdit* m_date;
    QComboBox* m_mediaBox;
    QPushButton* m_queryButton;
    std::vector<QueryMedium> m_media;
    QString m_queriedMedia;
    QString m_queriedDate;
};

// frm0211 "广告串联单查询": the positioned spots of one run-down under their
// slots, each slot with its capacity and booked length.
class RundownQuery : public AiringQueryWindow {
    Q_OBJECT
public:
    explicit RundownQuery(QWidget* parent = nullptr);
    // The saved run-down of the last query; 0 when there is none.
    qint64 rundownKey() const { return m_listId; }

protected:
    bool readRows(const QString& mediaId, const QString& showDate) override;
    void printQuery() override;
    QString logKey() const override;

private:
    qint64 m_listId = 0;
};

// frm0213 "见报明细查询": every spot of a print medium on a date, placed on a
// page or not.
class PublishedQuery : public AiringQueryWindow {
    Q_OBJECT
public:
    explicit PublishedQuery(QWidget* parent = nullptr);

protected:
    bool readRows(const QString& mediaId, const QString& showDate) override;
    void printQuery() override;
};

} // namespace k7::airing
