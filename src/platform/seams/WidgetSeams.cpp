/*
 * Supplies the desktop versions of the seams: real message boxes, file and colour dialogs, file
 * icons, opening files with the desktop's program, starting programs, and printing to the default
 * printer without a dialog. installWidgetSeams makes one static object of each and registers them
 * with setDefaultSeams and setDefaultPrinter, so messages(), fileDialogs(), desktop() and
 * printer() reach them while no replacement is installed.
 */
#include "platform/seams/WidgetSeams.h"

#include "platform/seams/Seams.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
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
        // Paths and server texts in a box can be selected and copied.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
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
        // The default button is set only when the box shows it; for example Buttons::Ok with
        // defaultAnswer Yes leaves Qt's own choice of default.
        if (sb.testFlag(toButton(defaultAnswer)))
            box.setDefaultButton(toButton(defaultAnswer));
        // This removes the last override cursor, such as a wait cursor set during work, so the box
        // is not shown under a busy cursor.
        QApplication::restoreOverrideCursor();
        // The box is modal: exec() returns only after it closes.
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        // Ok, and any result that is not Yes, No or Cancel, gives No for a Yes/No box and Ok for
        // every other kind.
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
    QStringList openFiles(QWidget* p, const QString& c, const QString& d, const QString& f) override
    {
        return QFileDialog::getOpenFileNames(p, c, d, f);
    }
    // The icon is built for each call from the file's information.
    QIcon fileIcon(const QString& path) override { return QFileIconProvider().icon(QFileInfo(path)); }
};

// The default printer without a dialog; without a printer the job becomes a
// PDF file that the desktop opens (or whose place is told), so the user
// still sees the pages.
class RealPrinter : public PrintSeam {
public:
    bool print(const QString& title, const QPageLayout& layout,
               const std::function<bool(QPagedPaintDevice&)>& paint, QString* error) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no default printer set up, the job becomes a PDF file shown through
        // printToShownPdf, so the user still sees the pages.
        if (info.isNull())
            return printToShownPdf(title, layout, paint, error);
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(title);
        printer.setPageLayout(layout);
        // When paint returns false, the job is aborted. The generic failure text is written only
        // if the caller passed `error` and paint left it empty, so a reason set by paint is kept.
        if (!paint(printer)) {
            printer.abort();
            if (error && error->isEmpty())
                *error = QStringLiteral("打印失败");
            return false;
        }
        return true;
    }
};

class RealDesktop : public DesktopSeam {
public:
    // The call returns false when no program opens the file.
    bool openFile(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool startProgram(const QString& program, const QStringList& args) override
    {
        // The program runs on its own; the call does not wait for it and returns false when it
        // cannot start.
        return QProcess::startDetached(program, args);
    }
};

} // namespace

void installWidgetSeams()
{
    // Function-local statics last until the program exits, so the pointers given to the setters
    // stay valid. Calling this again registers the same objects again.
    static RealMessages messages;
    static RealFiles files;
    static RealDesktop desktop;
    static RealPrinter printer;
    setDefaultSeams(&messages, &files, &desktop);
    setDefaultPrinter(&printer);
}

} // namespace k7::ui
