#pragma once
#include <QDialog>

namespace k7::shell {

// "关于 K7 Velm": title, version and company of this build.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

public slots:
    void onSysInfo();
};

// "版本 " and the build's major.minor.revision.
QString VersionText();
QString CompanyName();

// Starts the desktop's system information program, or says it is not available.
void StartSysInfo(QWidget* parent);

} // namespace k7::shell
