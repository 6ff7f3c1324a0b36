#pragma once
#include "dialogs/ListWindow.h"
#include "media/data/Resources.h"

#include <vector>

class QComboBox;

namespace k7::media {

// The capacity of each active slot or page of one medium, day by day for
// one month. It only reads.
class ResourceMonthView : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit ResourceMonthView(QWidget* parent = nullptr);

    QComboBox* mediaBox() const { return m_mediaBox; }
    QComboBox* monthBox() const { return m_monthBox; }
    QComboBox* frozenBox() const { return m_frozenBox; }

protected:
    bool fillRows() override;
    QString stateMask(bool hasRows) const override;

private:
    void setupColumns();   // the list settings of the chosen medium's type
    void buildFrozenList();
    QString systemType() const;
    QString mediaId() const;

    QComboBox* m_mediaBox;
    QComboBox* m_monthBox;
    QComboBox* m_frozenBox;
    std::vector<ResourceMedium> m_media;
    bool m_loading = true;
};

} // namespace k7::media
