/*
 * Shows a logo picture with buttons to pick or drop it, and tracks what a later save must write.
 * showStored sets the loaded state. choose and clear set m_path, m_has and m_changed and emit
 * changed. forSave turns that state into nothing, empty bytes, or the file's bytes read again.
 */
#include "admin/LogoBox.h"

#include "admin/data/CompanyStore.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::admin {

LogoBox::LogoBox(const QString& caption, const QString& filter, bool clearFirst, QWidget* parent)
    : QGroupBox(caption, parent), m_filter(filter)
{
    setObjectName(QStringLiteral("fraLogo"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgLogo"));
    m_picture->setAccessibleName(caption);
    m_picture->setMinimumSize(120, 90);
    m_picture->setScaledContents(true);
    m_change = ui::namedButton(this, QStringLiteral("cmdChange"), QStringLiteral("改变图片"));
    m_clear = ui::namedButton(this, QStringLiteral("cmdClear"), QStringLiteral("删除图片"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    // clearFirst only swaps the order of the two buttons under the picture.
    layout->addWidget(clearFirst ? m_clear : m_change);
    layout->addWidget(clearFirst ? m_change : m_clear);
    connect(m_change, &QPushButton::clicked, this, &LogoBox::pick);
    connect(m_clear, &QPushButton::clicked, this, &LogoBox::clear);
}

void LogoBox::showStored(const QPixmap& picture, bool present)
{
    // A null pixmap leaves the current picture in place, but m_has still follows `present`.
    if (!picture.isNull())
        m_picture->setPixmap(picture);
    m_has = present;
}

void LogoBox::pick()
{
    const QString path = ui::fileDialogs().openFile(this, QStringLiteral("打开图标文件..."), QString(), m_filter);
    if (!path.isEmpty())
        choose(path);
}

void LogoBox::choose(const QString& path)
{
    auto bytes = CompanyStore::readLogo(path);
    if (!bytes) {
        ui::critical(window(), window()->windowTitle(), bytes.error().text);
        return;
    }
    QPixmap picture;
    // Bytes that readLogo accepted but Qt cannot decode still count as chosen; only the displayed
    // picture stays as it was.
    if (picture.loadFromData(*bytes))
        m_picture->setPixmap(picture);
    m_path = path;
    m_has = true;
    m_changed = true;
    emit changed();
}

void LogoBox::clear()
{
    // With nothing shown there is nothing to drop, so no change is recorded or signalled.
    if (!m_has)
        return;
    m_picture->clear();
    m_path.clear();
    m_has = false;
    m_changed = true;
    emit changed();
}

Result<std::optional<QByteArray>> LogoBox::forSave() const
{
    if (!m_changed)
        return std::optional<QByteArray>();
    if (m_path.isEmpty())
        return std::optional<QByteArray>(QByteArray());
    auto bytes = CompanyStore::readLogo(m_path);
    if (!bytes)
        return bytes.error();
    return std::optional<QByteArray>(*bytes);
}

} // namespace k7::admin
