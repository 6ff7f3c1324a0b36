#include "platform/seams/WidgetSeams.h"

#include "platform/seams/Seams.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace k7::ui {

namespace {

class RealMessages : public MessageSeam {
public:
    Answer show(QWidget* parent, Icon icon, const QString& title, const QString& text, Buttons buttons,
                Answer defaultAnswer) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        QMessageBox::StandardButtons sb;
        switch (buttons) {
        case Buttons::Ok: sb = QMessageBox::Ok; break;
        case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        }
        box.setStandardButtons(sb);
        auto toButton = [](Answer a) {
            switch (a) {
            case Answer::Ok: return QMessageBox::Ok;
            case Answer::Cancel: return QMessageBox::Cancel;
            case Answer::Yes: return QMessageBox::Yes;
            case Answer::No: return QMessageBox::No;
            }
            return QMessageBox::Ok;
        };
        if (sb.testFlag(toButton(defaultAnswer)))
            box.setDefaultButton(toButton(defaultAnswer));
        QApplication::restoreOverrideCursor();
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
        }
    }
};

class RealFiles : public FileDialogSeam {
public:
    QString openFile(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return QFileDialog::getOpenFileName(p, c, d, f);
    }
    QString saveFile(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return QFileDialog::getSaveFileName(p, c, d, f);
    }
    QColor pickColor(QWidget* p, const QColor& initial) override { return QColorDialog::getColor(initial, p); }
};

class RealDesktop : public DesktopSeam {
public:
    bool openFile(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool startProgram(const QString& program, const QStringList& args) override
    {
        return QProcess::startDetached(program, args);
    }
};

} // namespace

void installWidgetSeams()
{
    static RealMessages messages;
    static RealFiles files;
    static RealDesktop desktop;
    setDefaultSeams(&messages, &files, &desktop);
}

} // namespace k7::ui
