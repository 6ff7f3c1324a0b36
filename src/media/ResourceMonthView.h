#pragma once
#include "media/ResourceList.h"

class QComboBox;

namespace k7::media {

// The capacity of each active slot or page of one medium, day by day for
// one month. It only reads.
class ResourceMonthView : public ResourceList {
    Q_OBJECT
public:
    explicit ResourceMonthView(QWidget* parent = nullptr);

    QComboBox* monthBox() const { return m_monthBox; }
    QComboBox* frozenBox() const { return m_frozenBox; }

protected:
    bool fillRows() override;
    QString stateMask(bool hasRows) const override;
    void columnsSetUp(bool) override { buildFrozenList(); }

private:
    void buildFrozenList();

    QComboBox* m_monthBox;
    QComboBox* m_frozenBox;
    bool m_building = false;
};

} // namespace k7::media
