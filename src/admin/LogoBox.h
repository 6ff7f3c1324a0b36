#pragma once
#include "platform/store/Store.h"

#include <QByteArray>
#include <QGroupBox>
#include <QString>
#include <optional>

class QLabel;
class QPixmap;
class QPushButton;

namespace k7::admin {

// The logo frame of the company and party dialogs: the picture with its
// 改变图片 and 删除图片 buttons. A chosen file is kept by path and read again
// at the save.
class LogoBox : public QGroupBox {
    Q_OBJECT
public:
    // `filter` is the file dialog's type list; `clearFirst` puts 删除图片
    // above 改变图片.
    LogoBox(const QString& caption, const QString& filter, bool clearFirst, QWidget* parent = nullptr);

    QLabel* picture() const { return m_picture; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* clearButton() const { return m_clear; }

    // The stored logo as loaded: `present` whether the record has one.
    void showStored(const QPixmap& picture, bool present);
    // Takes the logo file at `path`; a file that is no picture is refused
    // with a message and changes nothing.
    void choose(const QString& path);
    void pick();
    void clear();

    // What a save writes: nothing when unchanged, empty bytes to drop the
    // logo, else the chosen file read now (one removed meanwhile fails).
    Result<std::optional<QByteArray>> forSave() const;

signals:
    void changed();

private:
    QString m_filter;
    QLabel* m_picture;
    QPushButton* m_change;
    QPushButton* m_clear;
    QString m_path;
    bool m_has = false;
    bool m_changed = false;
};

} // namespace k7::admin
