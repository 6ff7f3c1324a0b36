#pragma once
#include "platform/database/Database.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace k7::core {

// Connection settings ("数据库连接属性设置"): edits the connection of the
// settings file after testing it. Never touches the shared connection.
class ConnectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionDialog(QWidget* parent = nullptr);
    QLineEdit* field(int i) const { return m_fields.at(static_cast<size_t>(i)); }
    QComboBox* driverBox() const { return m_driver; }
    ConnectionSettings entered() const;

public slots:
    bool onTest();
    void onOk();

private:
    bool test();
    std::vector<QLineEdit*> m_fields;
    QComboBox* m_driver;
};

// Rebuilds the shared connection after it was lost ("连接故障").
class ReconnectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReconnectDialog(QWidget* parent = nullptr);
    bool reconnected() const { return m_reconnected; }

public slots:
    void onReconnect();
    void onSettings();
    void onQuit();

private:
    bool m_reconnected = false;
    QLabel* m_status;
};

} // namespace k7::core
