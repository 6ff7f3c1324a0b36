#pragma once
#include "media/ResourceList.h"
#include "platform/store/RecordRequest.h"

namespace k7::media {

// A resource list whose rows are records of the medium's slots, kept in a
// record dialog: New, Open and Delete, the row of the saved record chosen
// after a dialog, Print offered after the last row is deleted.
class ResourceRecordList : public ResourceList {
    Q_OBJECT
public:
    // Makes the row whose ID is `key` the current one; false when none is.
    bool selectKey(const QString& key);

protected:
    ResourceRecordList(QWidget* parent, const QString& objectName, const QString& caption, const QString& programId,
                       std::vector<grid::Column> ownColumns);

    virtual SqlFragment rowsQuery() const = 0;
    virtual RecordResult runDialog(const RecordRequest& request) = 0;
    // Deletes the record of grid row `row`; false when it failed.
    virtual bool removeRecord(int row, DbError* error, DbError* logError) = 0;

    bool fillRows() override;
    QString stateMask(bool hasRows) const override;
    void newRecord() override;
    void openRecord() override;
    void deleteRecord() override;
    void filterConfirmed() override;

private:
    void afterDialog(const RecordResult& result);
    bool m_afterDelete = false;
};

// frm0204 "扩版资源管理": the extensions of the chosen medium's slots.
class ExtensionList : public ResourceRecordList {
    Q_OBJECT
public:
    explicit ExtensionList(QWidget* parent = nullptr);

protected:
    SqlFragment rowsQuery() const override;
    RecordResult runDialog(const RecordRequest& request) override;
    bool removeRecord(int row, DbError* error, DbError* logError) override;
};

// frm0205 "广告时段/版面维护管理": the maintenance periods of the chosen
// medium's slots.
class MaintenanceList : public ResourceRecordList {
    Q_OBJECT
public:
    explicit MaintenanceList(QWidget* parent = nullptr);

protected:
    SqlFragment rowsQuery() const override;
    RecordResult runDialog(const RecordRequest& request) override;
    bool removeRecord(int row, DbError* error, DbError* logError) override;
    // Up to 播出星期 at the load, up to 时段位置 after later set-ups.
    void columnsSetUp(bool first) override;
};

} // namespace k7::media
