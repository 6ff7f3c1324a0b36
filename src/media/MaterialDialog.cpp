/*
 * Edits one advertising material: a general tab of form boxes for the material's fields, and a
 * files tab whose grid lists its attachments. A stored record is loaded through the store into the
 * boxes and grid, with the product key and media type handled outside the field binder. Files
 * added from disk keep their local path and no ID. Deleting a stored file only hides its row, and
 * the next save removes it. A save collects and checks the fields and the file rows, writes both
 * through the store, then rewrites the grid from the returned file IDs. SetFileButtons follows
 * every change of rows or current row.
 */
#include "media/MaterialDialog.h"
#include "platform/session/UserContext.h"

#include "admin/AdminUi.h"
#include "core/AmountBox.h"
#include "core/RowScopes.h"
#include "core/StoreCalls.h"
#include "dialogs/PickList.h"
#include "media/data/MaterialFiles.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/widgets/Widgets.h"
#include "platform/widgets/TextLimit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace k7::media {

using grid::Column;
using grid::Grid;
using grid::twips;

namespace {

// Maximum remark length in characters, applied to the remark box in build().
constexpr int kRemarkLimit = 200;
// Shown in the path column of a file that has an ID, in place of a local path; setFileRows shows
// the real path only for rows with ID 0.
const QString kOnServer = QStringLiteral("服务器");

// A read-only grid column with a single header row; the width is given in twips.
Column col(const char* key, const char* header, int widthTwips)
{
    Column c;
    c.key = QLatin1String(key);
    c.headers = {QString::fromUtf8(header)};
    c.width = twips(widthTwips);
    c.editable = false;
    return c;
}

// Returns at most the first 64 bytes, which is the same amount openFile passes from stored
// content, so both kinds of file get the same executable check; an unopenable file gives empty
// bytes.
QByteArray headOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(64) : QByteArray();
}

} // namespace

// A replaceable time source; openFile uses it to stamp the name of the temporary copy it writes.
std::function<QDateTime()>& MaterialDialog::clock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

MaterialDialog::MaterialDialog(const RecordRequest& request, QWidget* parent)
    : ui::RecordDialog(request, parent), m_store(Session::current().db(), admin::currentUser())
{
    setObjectName(QStringLiteral("frmMaterial"));
    setWindowTitle(QStringLiteral("广告材料管理"));
    ui::BusyCursor busy;
    build();
    // The field binder is created only after build(), so the boxes it binds to already exist.
    m_fields.emplace(materialTable(), this);
    // The product box shows the name, its key rides beside it; a type outside the list is added first.
    m_fields->unbind(QStringLiteral("Product_ID"));
    m_fields->unbind(QStringLiteral("Media_Type"));
    // Types, the current type and the stored record are all filled while this Loading guard is
    // alive.
    Loading loading(*this);
    if (auto types = core::Reported(this, [this] { return m_store.mediaTypes(); }))
        m_type->addItems(*types);
    // A new record starts on the first media type the user may choose.
    if (m_type->count() > 0)
        m_type->setCurrentIndex(0);
    if (!request.isNew())
        LoadMaterial();
    m_tabs->setCurrentIndex(0);
    // Called last, after any files are loaded, so the file buttons match the current row.
    SetFileButtons();
}

void MaterialDialog::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMain"));
    // Slots are indexed by the number passed to formBox and read back through field(n); slot 3 is
    // never filled and stays null, which the tracking loop below skips.
    m_boxes.assign(8, nullptr);

    auto* general = new QWidget;
    auto* form = new QGridLayout(general);
    m_boxes[2] = admin::formBox(general, form, 2, QStringLiteral("产品名称:*"), "Product_ID", 0, 0);
    // The product can be set only through the help button or F1, which fills both the name and the
    // key held beside it.
    m_boxes[2]->setReadOnly(true);
    m_productHelp = ui::namedButton(general, QStringLiteral("cmdHelp_0"), QStringLiteral("..."));
    m_productHelp->setAccessibleName(QStringLiteral("产品查询"));
    form->addWidget(m_productHelp, 0, 2);
    auto* typeLabel = new QLabel(QStringLiteral("媒体类型:*"), general);
    m_type = new QComboBox(general);
    m_type->setObjectName(QStringLiteral("cboType"));
    m_type->setAccessibleName(QStringLiteral("媒体类型"));
    m_type->setProperty("column", QStringLiteral("Media_Type"));
    typeLabel->setBuddy(m_type);
    form->addWidget(typeLabel, 1, 0);
    form->addWidget(m_type, 1, 1);
    m_boxes[1] = admin::formBox(general, form, 1, QStringLiteral("材料名称:*"), "Material_Name", 50, 2);
    // The length is read whole at the save: digits from the keyboard, never cut.
    m_boxes[4] = admin::formBox(general, form, 4, QStringLiteral("规格:"), "Length", 0, 3);
    m_boxes[4]->setAlignment(Qt::AlignRight);
    core::makeDigitBox(m_boxes[4]);
    ui::markNumberBox(m_boxes[4]);
    m_boxes[7] = admin::formBox(general, form, 7, QStringLiteral("规格名称:*"), "Length_Name", 50, 4);
    m_boxes[5] = admin::formBox(general, form, 5, QStringLiteral("规格描述:"), "Length_Remark", 50, 5);
    m_boxes[6] = admin::formBox(general, form, 6, QStringLiteral("审批文号:"), "Type_Code", 50, 6);
    auto* remarkLabel = new QLabel(QStringLiteral("备注:"), general);
    remarkLabel->setObjectName(QStringLiteral("labCaption_2"));
    m_remark = new QPlainTextEdit(general);
    m_remark->setObjectName(QStringLiteral("txtField_3"));
    m_remark->setProperty("column", QStringLiteral("Remark"));
    m_remark->setAccessibleName(QStringLiteral("备注"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkLabel->setBuddy(m_remark);
    form->addWidget(remarkLabel, 7, 0, Qt::AlignTop);
    form->addWidget(m_remark, 7, 1, 1, 2);
    // The key of a stored material: kept, never shown.
    m_boxes[0] = admin::formBox(general, form, 0, QStringLiteral("材料代号:*"), "Material_ID", 10, 8);
    // Hides the label at form row 8 as well as the key box.
    form->itemAtPosition(8, 0)->widget()->hide();
    m_boxes[0]->hide();
    m_tabs->addTab(general, QStringLiteral("常规"));

    auto* filesPage = new QWidget;
    auto* filesLayout = new QVBoxLayout(filesPage);
    m_files = new Grid(filesPage);
    m_files->setObjectName(QStringLiteral("vsgFile"));
    m_files->setAccessibleName(QStringLiteral("材料文件"));
    // ID holds the stored file's key, and stays empty for a file not yet saved; the other code
    // tests it to tell stored files from local ones.
    Column id = col("ID", "", 900);
    id.hidden = true;
    Column name = col("File_Name", "文件名称", 1935);
    name.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Column path = col("File_Path", "文件路径", 1740);
    // Column 0 is a narrow blank fixed column; the data columns follow it.
    m_files->setColumns({col("", "", 330), id, name, path});
    m_files->setFixedColumns(1);
    m_files->setStretchLastColumn(true);
    m_files->setSortMode(Grid::SortMode::None);
    m_files->setSelectionMode(Grid::Selection::SingleRow);
    m_files->setEditable(false);
    m_files->setProperty("column", QStringLiteral("vsgFile"));
    // Lets eventFilter turn the Delete key on this grid into deleteFile.
    m_files->installEventFilter(this);
    m_add = ui::namedButton(filesPage, QStringLiteral("cmdAddFile"), QStringLiteral("增加附件"));
    m_del = ui::namedButton(filesPage, QStringLiteral("cmdDelFile"), QStringLiteral("删除附件"));
    m_saveAs = ui::namedButton(filesPage, QStringLiteral("cmdSaveAs"), QStringLiteral("附件另存"));
    m_open = ui::namedButton(filesPage, QStringLiteral("cmdOpenFile"), QStringLiteral("打开"));
    auto* fileButtons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_del, m_saveAs, m_open}) {
        b->setAutoDefault(false);
        fileButtons->addWidget(b);
    }
    fileButtons->addStretch();
    filesLayout->addWidget(m_files, 1);
    filesLayout->addLayout(fileButtons);
    m_tabs->addTab(filesPage, QStringLiteral("材料文件"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(recordButtons());
    resize(470, 400);

    for (QLineEdit* b : m_boxes)
        if (b)
            track({b});
    track({m_remark, m_type});
    // Lets eventFilter turn F1 on the product box into pickProduct.
    m_boxes[2]->installEventFilter(this);
    ui::limitText(m_remark, kRemarkLimit);
    connect(m_productHelp, &QPushButton::clicked, this, &MaterialDialog::pickProduct);
    connect(m_add, &QPushButton::clicked, this, &MaterialDialog::addFile);
    connect(m_del, &QPushButton::clicked, this, &MaterialDialog::deleteFile);
    connect(m_open, &QPushButton::clicked, this, &MaterialDialog::openFile);
    connect(m_saveAs, &QPushButton::clicked, this, &MaterialDialog::saveFileAs);
    connect(m_files, &Grid::currentCellChanged, this, [this] { SetFileButtons(); });
}

void MaterialDialog::LoadMaterial()
{
    bool number = false;
    // A key that is not a whole number is treated as a missing record, and no files are read for
    // it.
    const qint64 key = request().key.trimmed().toLongLong(&number);
    auto m = number ? m_store.load(key) : Result<Material>(StoreError::missing());
    if (!m) {
        ui::critical(this, windowTitle(), m.error().text);
    } else {
        m_fields->fill(*m);
        // A product key that cannot be read names no product: one is asked for.
        chooseProduct(m->productId.isHeld() ? *m->productId : 0, m->productName);
        // A stored type outside the user's list still shows, and a save keeps it.
        if (m_type->findText(m->mediaType) < 0)
            m_type->addItem(m->mediaType);
        m_type->setCurrentIndex(m_type->findText(m->mediaType));
        // Writes a browse entry to the activity log, keyed by the hidden Material_ID box.
        admin::logOrReport(this, m_store, QStringLiteral("Material"), field(0)->text(), QStringLiteral("浏览"),
                           QStringLiteral("材料信息[") + m->name + QStringLiteral("]"));
    }
    // Files are read whenever the key is numeric, even after the material itself failed to load.
    if (number) {
        if (auto files = m_store.files(key))
            setFileRows(*files);
        else
            ui::critical(this, windowTitle(), files.error().text);
    }
    if (m_files->rowCount() > 0)
        m_files->setCurrentCell(0, m_files->columnByKey(QStringLiteral("File_Name")));
    // A stored material keeps its key and its product: both boxes lock and product lookup is
    // switched off, and eventFilter also stops honouring F1 for it.
    field(0)->setReadOnly(true);
    field(2)->setReadOnly(true);
    m_productHelp->setEnabled(false);
}

void MaterialDialog::setFileRows(const std::vector<MaterialFile>& files)
{
    Grid::UpdateBlock block(m_files);
    m_files->setRowCount(static_cast<int>(files.size()));
    for (int r = 0; r < m_files->rowCount(); ++r) {
        const MaterialFile& f = files[size_t(r)];
        // An ID of 0 leaves the cell empty, so the row reads as a file that is not yet stored.
        m_files->setValue(r, QStringLiteral("ID"), f.id == 0 ? QVariant() : QVariant(f.id));
        m_files->setValue(r, QStringLiteral("File_Name"), f.name);
        m_files->setValue(r, QStringLiteral("File_Path"), f.id == 0 ? f.path : kOnServer);
    }
}

// One entry per grid row, in grid order, with hidden rows marked removed; saveRecord depends on
// this order when it matches the returned IDs to grid rows by index.
std::vector<MaterialFile> MaterialDialog::fileRows() const
{
    std::vector<MaterialFile> out;
    for (int r = 0; r < m_files->rowCount(); ++r) {
        MaterialFile f;
        f.id = m_files->value(r, QStringLiteral("ID")).toLongLong();
        f.name = m_files->text(r, QStringLiteral("File_Name"));
        f.path = f.isStored() ? QString() : m_files->text(r, QStringLiteral("File_Path"));
        f.removed = m_files->isRowHidden(r);
        out.push_back(f);
    }
    return out;
}

// Hidden rows are pending deletions, so selecting one counts as no selection.
bool MaterialDialog::isVisibleDataRow(int row) const
{
    return row >= 0 && row < m_files->rowCount() && !m_files->isRowHidden(row);
}

void MaterialDialog::SetFileButtons()
{
    const bool on = isVisibleDataRow(m_files->currentRow());
    for (QPushButton* b : {m_del, m_saveAs, m_open})
        b->setEnabled(on);
}

void MaterialDialog::chooseProduct(qint64 id, const QString& name)
{
    // With no name, the key is 0; clearForNext uses this with (0, empty) to clear the product.
    field(2)->setProperty("key", name.isEmpty() ? 0 : id);
    field(2)->setText(name);
}

void MaterialDialog::pickProduct()
{
    const auto a = dialogs::ShowAutoComplete(QStringLiteral("产品查询"), core::LookupListSQL(UserContext::fromSession(Session::current()), QStringLiteral("Product")),
                                             QStringLiteral("1"), 0, this);
    // A usable pick has at least three items, with the key at item 0 and the name at item 2;
    // anything shorter leaves the product as it was.
    if (a && !a->isEmpty() && a->first().size() >= 3)
        chooseProduct(a->first().at(0).toLongLong(), a->first().at(2));
    // Focus returns to the product box whether or not a product was chosen.
    field(2)->setFocus();
}

void MaterialDialog::addFile()
{
    const QString path =
        ui::fileDialogs().openFile(this, QStringLiteral("打开文件..."), QString(), QStringLiteral("所有文件 (*)"));
    if (path.isEmpty())
        return;
    const int row = m_files->addRow();
    // Only the name part of the path is shown: a chosen path "C:/ads/spot.mp4" appears as
    // "spot.mp4", while the full path stays in File_Path.
    m_files->setValue(row, QStringLiteral("File_Name"), QFileInfo(path).fileName());
    m_files->setValue(row, QStringLiteral("File_Path"), path);
    m_files->setCurrentCell(row, m_files->columnByKey(QStringLiteral("File_Name")));
    setChanged(true);
    SetFileButtons();
}

void MaterialDialog::deleteFile()
{
    const int row = m_files->currentRow();
    if (!isVisibleDataRow(row)) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要删除的附件!"));
        m_files->setFocus();
        return;
    }
    const QString name = m_files->text(row, QStringLiteral("File_Name"));
    if (ui::question(this, QCoreApplication::applicationName(),
                     QStringLiteral("你确定要删除附件[") + name + QStringLiteral("]吗?"))
        != ui::Answer::Yes)
        return;
    // A stored file only disappears from view until the next save; a file never saved has nothing
    // to undo and its row is removed at once.
    if (m_files->value(row, QStringLiteral("ID")).toLongLong() != 0) {
        // The next save deletes the stored file.
        m_files->setRowHidden(row, true);
        setChanged(true);
    } else {
        m_files->removeRow(row);
    }
    SetFileButtons();
}

// Content of a row's file: from the store when it has an ID, otherwise read from its local path.
// Any failure gives nullopt.
std::optional<QByteArray> MaterialDialog::bytesOf(int row)
{
    const qint64 id = m_files->value(row, QStringLiteral("ID")).toLongLong();
    if (id != 0) {
        auto bytes = m_store.content(id);
        if (!bytes)
            return std::nullopt;
        return *bytes;
    }
    QFile f(m_files->text(row, QStringLiteral("File_Path")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void MaterialDialog::openFile()
{
    ui::BusyCursor busy;
    const int row = m_files->currentRow();
    if (!isVisibleDataRow(row)) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要打开的文件!"));
        m_files->setFocus();
        return;
    }
    const QString name = m_files->text(row, QStringLiteral("File_Name"));
    const bool stored = m_files->value(row, QStringLiteral("ID")).toLongLong() != 0;
    QString path;
    if (stored) {
        auto bytes = m_store.content(m_files->value(row, QStringLiteral("ID")).toLongLong());
        if (!bytes) {
            // A missing stored file gets the plain not-found message; any other store error shows
            // its own text.
            ui::critical(this, windowTitle(), bytes.error().kind == StoreError::Kind::Missing
                                                  ? QStringLiteral("文件没有找到!")
                                                  : bytes.error().text);
            return;
        }
        // The executable check looks at the name and the first 64 bytes, as headOf does for local
        // files, before anything is written to disk.
        if (runsAsProgram(name, bytes->left(64))) {
            ui::critical(this, windowTitle(),
                         QStringLiteral("文件[") + name + QStringLiteral("]是可执行程序,不能打开,请另存后查看!"));
            return;
        }
        QString error;
        // The copy's name includes the clock formatted as 14 digits, so repeated opens of the same
        // file write to different copies.
        path = writePrivateCopy(clock()().toString(QStringLiteral("yyyyMMddHHmmss")), name, *bytes, &error);
        if (path.isEmpty()) {
            ui::critical(this, windowTitle(), QStringLiteral("临时文件不能写入!") + error);
            return;
        }
    } else {
        path = m_files->text(row, QStringLiteral("File_Path"));
        if (!QFileInfo(path).isFile()) {
            ui::critical(this, windowTitle(), QStringLiteral("文件没有找到!"));
            return;
        }
        if (runsAsProgram(name, headOf(path))) {
            ui::critical(this, windowTitle(),
                         QStringLiteral("文件[") + name + QStringLiteral("]是可执行程序,不能打开,请另存后查看!"));
            return;
        }
    }
    if (!ui::desktop().openFile(path))
        ui::critical(this, windowTitle(), QStringLiteral("没有相应的文件连接!"));
}

void MaterialDialog::saveFileAs()
{
    const int row = m_files->currentRow();
    if (!isVisibleDataRow(row)) {
        ui::critical(this, windowTitle(), QStringLiteral("请选择要另存的文件!"));
        m_files->setFocus();
        return;
    }
    // The target is chosen before any content is read, so cancelling reads nothing.
    const QString target = ui::fileDialogs().saveFile(this, QStringLiteral("文件另存为..."), QString(), QString());
    if (target.isEmpty())
        return;
    ui::BusyCursor busy;
    const auto bytes = bytesOf(row);
    QString error;
    if (!bytes)
        error = QStringLiteral("文件没有找到!");
    else if (writeWholeFile(target, *bytes, &error))
        return;
    ui::critical(this, windowTitle(), QStringLiteral("文件另存失败!") + error);
}

bool MaterialDialog::saveRecord(QString& savedKey)
{
    Material m;
    if (Status s = m_fields->collect(m); !s) {
        showError(s.error());
        return false;
    }
    if (request().isNew())
        m.id = 0;
    // The key chooseProduct stored beside the name; 0 when no product was picked.
    m.productId = field(2)->property("key").toLongLong();
    m.productName = field(2)->text();
    m.mediaType = m_type->currentText();
    if (Status s = MaterialStore::check(m); !s) {
        m_tabs->setCurrentIndex(0);
        showError(s.error());
        return false;
    }
    const std::vector<MaterialFile> files = fileRows();
    // Field errors switch to the general tab and file errors to the files tab, with the offending
    // file row selected.
    if (const auto problem = MaterialStore::checkFiles(files)) {
        m_tabs->setCurrentIndex(1);
        ui::information(this, windowTitle(), problem->text);
        m_files->setCurrentCell(problem->row, m_files->columnByKey(QStringLiteral("File_Name")));
        m_files->setFocus();
        return false;
    }
    // A stored record whose collected key is 0 was deleted elsewhere, and is not saved again.
    if (request().isNew() == false && m.id == Held<qint64>(0)) {
        ui::critical(this, windowTitle(), QStringLiteral("数据已被删除,请重新查询!"));
        return false;
    }
    ui::BusyCursor busy;
    auto saved = m_store.save(m, files);
    if (!saved) {
        // An error tied to the file grid brings its tab forward before it is shown.
        if (saved.error().field == QLatin1String("vsgFile"))
            m_tabs->setCurrentIndex(1);
        showError(saved.error());
        return false;
    }
    // The grid now shows what is stored: new files with their keys, removed ones gone.
    {
        Loading guard(*this);
        // Runs bottom-up so removing a row does not shift the rows still to visit. fileIds has one
        // entry per grid row, and 0 means that file was removed.
        for (int r = m_files->rowCount() - 1; r >= 0; --r) {
            const qint64 id = saved->fileIds[size_t(r)];
            if (id == 0) {
                m_files->removeRow(r);
            } else {
                m_files->setValue(r, QStringLiteral("ID"), id);
                m_files->setValue(r, QStringLiteral("File_Path"), kOnServer);
            }
        }
        SetFileButtons();
    }
    // The key the caller gets back is the one the store returned, which for a new record is the
    // freshly assigned ID.
    savedKey = QString::number(saved->id);
    admin::logSaved(this, m_store, QStringLiteral("Material"), savedKey, request().isNew(),
                    QStringLiteral("材料信息[") + m.name + QStringLiteral("]"));
    return true;
}

void MaterialDialog::clearForNext()
{
    // The next material starts with no files: those of the last one are stored with it.
    admin::clearBoxes(m_boxes, m_remark);
    // Clears the product name and sets its held key to 0.
    chooseProduct(0, {});
    m_files->setRowCount(0);
    SetFileButtons();
}

QWidget* MaterialDialog::firstField() const
{
    // The product box takes the first focus.
    return field(2);
}

bool MaterialDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F1 opens the lookup only while the help button is enabled, that is, for a new material.
        if (watched == field(2) && key == Qt::Key_F1 && m_productHelp->isEnabled()) {
            pickProduct();
            return true;
        }
        // Delete acts only on a visible row; otherwise the key goes on to the base dialog.
        if (watched == m_files && key == Qt::Key_Delete && isVisibleDataRow(m_files->currentRow())) {
            deleteFile();
            return true;
        }
    }
    return ui::RecordDialog::eventFilter(watched, event);
}

} // namespace k7::media
