/*
 * Routes message boxes, file dialogs, desktop launches and printing through replaceable seams.
 * Each accessor returns the override when one is set, else the default, which starts as a headless
 * implementation: messages go to stderr and take their default answer, dialogs return empty or the
 * initial colour, and printing writes a PDF and shows it. setDefault* installs the program-wide
 * defaults (null brings back the headless ones); set* installs overrides (null removes them). The
 * Recording* classes log each call and answer from queues, and ScopedSeams installs them as
 * overrides for its lifetime.
 */
#include "platform/seams/Seams.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>

namespace k7::ui {

namespace {

// Without a display (database creation, tools) messages go to the error
// stream and take their default answer; the program installs the widget
// ones at start (installWidgetSeams).
class HeadlessMessages : public MessageSeam {
public:
    // The buttons are ignored; the caller's default answer is returned as if chosen.
    Answer show(QWidget*, Icon, const QString& title, const QString& text, Buttons, Answer defaultAnswer) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
        return defaultAnswer;
    }
};

class HeadlessFiles : public FileDialogSeam {
public:
    // An empty path stands for a cancelled dialog.
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QColor pickColor(QWidget*, const QColor& initial) override { return initial; }
};

class HeadlessDesktop : public DesktopSeam {
public:
    // Opening always fails here, so showWrittenFile falls back to telling the user the path.
    bool openFile(const QString&) override { return false; }
    bool startProgram(const QString& program, const QStringList& args) override
    {
        return QProcess::startDetached(program, args);
    }
};

class ShownPdfPrinter : public PrintSeam {
public:
    bool print(const QString& title, const QPageLayout& layout, const std::function<bool(QPagedPaintDevice&)>& paint,
               QString* error) override
    {
        return printToShownPdf(title, layout, paint, error);
    }
};

// Statics the pointers start at, so no accessor ever dereferences null.
ShownPdfPrinter g_headlessPrinter;
PrintSeam* g_defaultPrinter = &g_headlessPrinter;
PrintSeam* g_printer = nullptr;
HeadlessMessages g_headlessMessages;
HeadlessFiles g_headlessFiles;
HeadlessDesktop g_headlessDesktop;
MessageSeam* g_defaultMessages = &g_headlessMessages;
FileDialogSeam* g_defaultFiles = &g_headlessFiles;
DesktopSeam* g_defaultDesktop = &g_headlessDesktop;
MessageSeam* g_messages = nullptr;
FileDialogSeam* g_files = nullptr;
DesktopSeam* g_desktop = nullptr;

} // namespace

MessageSeam& messages() { return g_messages ? *g_messages : *g_defaultMessages; }
FileDialogSeam& fileDialogs() { return g_files ? *g_files : *g_defaultFiles; }
DesktopSeam& desktop() { return g_desktop ? *g_desktop : *g_defaultDesktop; }
PrintSeam& printer() { return g_printer ? *g_printer : *g_defaultPrinter; }
// Null restores the headless PDF printer, never leaving the default unset.
void setDefaultPrinter(PrintSeam* seam) { g_defaultPrinter = seam ? seam : &g_headlessPrinter; }
void setPrinter(PrintSeam* seam) { g_printer = seam; }

QStringList FileDialogSeam::openFiles(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
{
    const QString one = openFile(parent, caption, dir, filter);
    // A cancelled single choice gives an empty list, not a list holding one empty path.
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QIcon FileDialogSeam::fileIcon(const QString&) { return QIcon(); }

bool PdfPrinter::print(const QString& title, const QPageLayout& layout,
                       const std::function<bool(QPagedPaintDevice&)>& paint, QString* error)
{
    const QString folder = m_folder.isEmpty() ? QDir::tempPath() : m_folder;
    QString base = title;
    // Characters Windows forbids in file names become '_', so a title like "A/B" still makes a
    // valid path.
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString path = QDir(folder).filePath(
        base + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".pdf"));
    bool painted = false;
    {
        QPdfWriter pdf(path);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("K7 Velm"));
        pdf.setPageLayout(layout);
        painted = paint(pdf);
    }
    if (!painted) {
        QFile::remove(path);
        // An error already set by the paint callback is kept.
        if (error && error->isEmpty())
            *error = QStringLiteral("打印失败");
        return false;
    }
    // A missing or empty file counts as a failed write even when painting succeeded.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error)
            *error = QStringLiteral("无法写入文件: %1").arg(path);
        return false;
    }
    // Each written path is appended in order.
    written << path;
    return true;
}

bool showWrittenFile(QWidget* parent, const QString& path)
{
    if (desktop().openFile(path))
        return true;
    information(parent, QStringLiteral("文件已保存"),
                QStringLiteral("没有可以打开此文件的程序,文件已保存在:\n") + QDir::toNativeSeparators(path));
    return false;
}

bool printToShownPdf(const QString& title, const QPageLayout& layout,
                     const std::function<bool(QPagedPaintDevice&)>& paint, QString* error)
{
    PdfPrinter pdf;
    if (!pdf.print(title, layout, paint, error))
        return false;
    // Succeeds once the file is written, whether or not a program opened it.
    showWrittenFile(nullptr, pdf.written.value(0));
    return true;
}

void setDefaultSeams(MessageSeam* messages, FileDialogSeam* files, DesktopSeam* desktop)
{
    g_defaultMessages = messages ? messages : &g_headlessMessages;
    g_defaultFiles = files ? files : &g_headlessFiles;
    g_defaultDesktop = desktop ? desktop : &g_headlessDesktop;
}
void setMessages(MessageSeam* seam) { g_messages = seam; }
void setFileDialogs(FileDialogSeam* seam) { g_files = seam; }
void setDesktop(DesktopSeam* seam) { g_desktop = seam; }

void critical(QWidget* parent, const QString& title, const QString& text)
{
    messages().show(parent, Icon::Critical, title, text, Buttons::Ok, Answer::Ok);
}

void information(QWidget* parent, const QString& title, const QString& text)
{
    messages().show(parent, Icon::Information, title, text, Buttons::Ok, Answer::Ok);
}

void warning(QWidget* parent, const QString& title, const QString& text)
{
    messages().show(parent, Icon::Warning, title, text, Buttons::Ok, Answer::Ok);
}

Answer question(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Answer defaultAnswer)
{
    return messages().show(parent, Icon::Question, title, text, buttons, defaultAnswer);
}

Answer RecordingMessages::show(QWidget*, Icon icon, const QString& title, const QString& text, Buttons buttons,
                               Answer defaultAnswer)
{
    // Every call is logged; queued answers are used in order, then the default.
    shown.push_back({icon, title, text, buttons});
    if (answers.empty())
        return defaultAnswer;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const auto& e : shown)
        out << e.text;
    return out;
}

QString RecordingFileDialogs::openFile(QWidget*, const QString&, const QString&, const QString&)
{
    ++asked;
    if (files.empty())
        return QString();
    QString f = files.front();
    files.pop_front();
    return f;
}

QString RecordingFileDialogs::saveFile(QWidget* p, const QString& c, const QString& d, const QString& f)
{
    // Shares openFile's queue and counter, so a test queues save paths in the same list.
    return openFile(p, c, d, f);
}

QColor RecordingFileDialogs::pickColor(QWidget*, const QColor& initial)
{
    ++asked;
    if (colors.empty())
        return initial;
    QColor c = colors.front();
    colors.pop_front();
    return c;
}

QStringList RecordingFileDialogs::openFiles(QWidget*, const QString&, const QString&, const QString&)
{
    // Has its own queue, fileLists, but shares the asked counter with the single-file calls.
    ++asked;
    if (fileLists.empty())
        return {};
    QStringList f = fileLists.front();
    fileLists.pop_front();
    return f;
}

QIcon RecordingFileDialogs::fileIcon(const QString& path)
{
    iconsAsked << path;
    // A solid 32x32 pixmap, so the icon is never null.
    QPixmap p(32, 32);
    p.fill(Qt::darkCyan);
    return QIcon(p);
}

bool RecordingDesktop::openFile(const QString& path)
{
    opened << path;
    return result;
}

bool RecordingDesktop::startProgram(const QString& program, const QStringList& args)
{
    // Logged as one line: the program, then its arguments joined by spaces.
    started << (program + (args.isEmpty() ? QString() : QLatin1Char(' ') + args.join(QLatin1Char(' '))));
    return result;
}

ScopedSeams::ScopedSeams()
{
    // Sets overrides only, so the defaults stay as they were; the printer is not replaced.
    setMessages(&messages);
    setFileDialogs(&files);
    setDesktop(&desktop);
}

ScopedSeams::~ScopedSeams()
{
    // Clears the overrides rather than restoring earlier ones, so a nested scope leaves none set.
    setMessages(nullptr);
    setFileDialogs(nullptr);
    setDesktop(nullptr);
}

} // namespace k7::ui
