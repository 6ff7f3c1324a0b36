#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;

class QWidget;

namespace k7::ui {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Message boxes and questions. Every window asks through this so that no
// test ever blocks on a modal box.
class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    virtual Answer show(QWidget* parent, Icon icon, const QString& title, const QString& text,
                        Buttons buttons, Answer defaultAnswer) = 0;
};

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QColor pickColor(QWidget* parent, const QColor& initial) = 0;
    // Several files chosen at once, in the order given; empty when cancelled.
    virtual QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // The desktop's icon of a file (null when there is none).
    virtual QIcon fileIcon(const QString& path);
};

// Opening a file with the desktop's program, starting a helper program.
class DesktopSeam {
public:
    virtual ~DesktopSeam() = default;
    virtual bool openFile(const QString& path) = 0;
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
};

// Direct printing without a print dialog. `paint` draws every page of the
// job on the device it is given (newPage() between pages); false from it
// ends the job as failed. True when the job went out, else `error` says why.
class PrintSeam {
public:
    virtual ~PrintSeam() = default;
    virtual bool print(const QString& title, const QPageLayout& layout,
                       const std::function<bool(QPagedPaintDevice&)>& paint, QString* error) = 0;
};

// Printing to PDF files in a folder: what prints when there is no printer
// (and in tests). Each job is one new file, listed in `written`.
class PdfPrinter : public PrintSeam {
public:
    // Empty folder: the temporary folder.
    explicit PdfPrinter(const QString& folder = {}) : m_folder(folder) {}
    bool print(const QString& title, const QPageLayout& layout,
               const std::function<bool(QPagedPaintDevice&)>& paint, QString* error) override;
    QStringList written;

private:
    QString m_folder;
};

// A file written for the user to see (a workbook, a printout without a
// printer): opened with the desktop's program; when nothing opens it, a box
// gives its full path (the text of every box can be selected and copied).
// True when it was opened.
bool showWrittenFile(QWidget* parent, const QString& path);
// What prints when there is no printer: a PDF file in the temporary folder,
// shown through showWrittenFile. The default printer of a headless program.
bool printToShownPdf(const QString& title, const QPageLayout& layout,
                     const std::function<bool(QPagedPaintDevice&)>& paint, QString* error);

MessageSeam& messages();
FileDialogSeam& fileDialogs();
DesktopSeam& desktop();
PrintSeam& printer();
// What answers when no replacement is installed: headless stand-ins until
// the program installs its own (installWidgetSeams); nullptr for headless.
void setDefaultSeams(MessageSeam* messages, FileDialogSeam* files, DesktopSeam* desktop);
// Installs a replacement (a test double); nullptr restores the default.
void setMessages(MessageSeam* seam);
void setFileDialogs(FileDialogSeam* seam);
void setDesktop(DesktopSeam* seam);
void setDefaultPrinter(PrintSeam* seam);
void setPrinter(PrintSeam* seam);

// Short forms used everywhere.
void critical(QWidget* parent, const QString& title, const QString& text);
void information(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
Answer question(QWidget* parent, const QString& title, const QString& text,
                Buttons buttons = Buttons::YesNo, Answer defaultAnswer = Answer::Yes);

// Test doubles: record what was shown, answer from a script.
class RecordingMessages : public MessageSeam {
public:
    struct Entry {
        Icon icon;
        QString title;
        QString text;
        Buttons buttons;
    };
    Answer show(QWidget*, Icon icon, const QString& title, const QString& text, Buttons buttons,
                Answer defaultAnswer) override;
    std::vector<Entry> shown;
    std::deque<Answer> answers;  // taken in order; when empty the default answer
    QStringList texts() const;
    void clear() { shown.clear(); }
};

class RecordingFileDialogs : public FileDialogSeam {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override;
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override;
    QColor pickColor(QWidget*, const QColor& initial) override;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&) override;
    // A plain square of one colour, the path noted in `iconsAsked`.
    QIcon fileIcon(const QString& path) override;
    std::deque<QString> files;
    std::deque<QStringList> fileLists;  // answers of openFiles
    QStringList iconsAsked;
    std::deque<QColor> colors;
    int asked = 0;
};

class RecordingDesktop : public DesktopSeam {
public:
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args) override;
    QStringList opened;
    QStringList started;
    bool result = true;
};

// Installs doubles for the lifetime of the object.
class ScopedSeams {
public:
    ScopedSeams();
    ~ScopedSeams();
    RecordingMessages messages;
    RecordingFileDialogs files;
    RecordingDesktop desktop;
};

} // namespace k7::ui
