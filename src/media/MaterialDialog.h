#pragma once
#include "media/data/MaterialStore.h"
#include "platform/widgets/RecordBinding.h"
#include "platform/widgets/RecordDialog.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace k7::grid {
class Grid;
}

namespace k7::media {

// frmMaterial "广告材料管理": one version of an advertisement with its files
// stored in the database.
class MaterialDialog : public ui::RecordDialog {
    Q_OBJECT
public:
    explicit MaterialDialog(const RecordRequest& request, QWidget* parent = nullptr);

    QLineEdit* field(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    QPlainTextEdit* remarkBox() const { return m_remark; }
    QComboBox* typeList() const { return m_type; }
    QTabWidget* tabs() const { return m_tabs; }
    grid::Grid* fileGrid() const { return m_files; }
    QPushButton* addFileButton() const { return m_add; }
    QPushButton* deleteFileButton() const { return m_del; }
    QPushButton* saveAsButton() const { return m_saveAs; }
    QPushButton* openButton() const { return m_open; }

    // What the product picker sets.
    void chooseProduct(qint64 id, const QString& name);
    // The clock that names the temporary copies (tests set their own).
    static std::function<QDateTime()>& clock();

protected:
    bool saveRecord(QString& savedKey) override;
    void clearForNext() override;
    QWidget* firstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void LoadMaterial();
    void setFileRows(const std::vector<MaterialFile>& files);
    std::vector<MaterialFile> fileRows() const;
    void SetFileButtons();
    bool isVisibleDataRow(int row) const;
    void pickProduct();
    void addFile();
    void deleteFile();
    void openFile();
    void saveFileAs();
    // The bytes of a row's file: from the database when stored, else from its path.
    std::optional<QByteArray> bytesOf(int row);

    MaterialStore m_store;
    std::vector<QLineEdit*> m_boxes;  // 0..7 as the control array; 3 is the remark box
    std::optional<ui::RecordBinding<Material>> m_fields;
    QPlainTextEdit* m_remark = nullptr;
    QComboBox* m_type = nullptr;
    QTabWidget* m_tabs = nullptr;
    grid::Grid* m_files = nullptr;
    QPushButton* m_productHelp = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_del = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace k7::media
