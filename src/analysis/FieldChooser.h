#pragma once
// The field chooser of the classification condition dialogs: the field grid
// (shown flag, sort place and kind, row order), the scheme list and the
// saving of schemes, public or the user's own.
#include "analysis/data/FieldSchemes.h"
#include "dialogs/SchemeNamePrompt.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace k7::grid {
class Grid;
}

namespace k7::analysis {

class FieldChooser : public QWidget {
    Q_OBJECT
public:
    FieldChooser(const FieldCatalogue& catalogue, const QString& caption, QWidget* parent = nullptr);

    // The default list, then the scheme list with its first scheme loaded
    // (the public "系统缺省方案" stored first when none is offered).
    void load();

    const FieldList& fields() const { return m_list; }
    const FieldCatalogue& catalogue() const { return m_catalogue; }
    bool changed() const { return m_changed; }

    // The edits, as the grid sends them.
    void editShown(int row, bool on);
    void editPlace(int row, const QString& text);  // a number or "未排序"
    void editKind(int row, const QString& text);
    void moveUp();
    void moveDown();
    void save();
    void saveAs();
    // The scheme list's choice: loads that scheme (unsaved edits are dropped).
    void chooseScheme(int index);

    // The save-as prompt; tests answer it themselves.
    std::function<std::optional<dialogs::SchemeNamePrompt::Answer>()> askName;

    QComboBox* cboField;
    grid::Grid* vsgField;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdSave;
    QPushButton* cmdSaveas;
    QCheckBox* chkHide;

private:
    void showList();
    // 隐藏未选择字段 clicked: the fields unticked now are hidden, until the next click.
    void hideUnticked();
    void loadSchemeList(int select);
    void loadScheme();
    void markChanged();
    void cellEdited(int row, int column);
    void cellEntered(int row, int column);

    FieldCatalogue m_catalogue;
    QString m_caption;
    FieldList m_list;
    QSet<QString> m_hidden;  // keys of the fields hidden by the last click of chkHide
    bool m_changed = false;
    bool m_busy = false;
};

} // namespace k7::analysis
