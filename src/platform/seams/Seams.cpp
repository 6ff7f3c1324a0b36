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

RealMessages g_realMessages;
RealFiles g_realFiles;
RealDesktop g_realDesktop;
MessageSeam* g_messages = nullptr;
FileDialogSeam* g_files = nullptr;
DesktopSeam* g_desktop = nullptr;

} // namespace

MessageSeam& messages() { return g_messages ? *g_messages : g_realMessages; }
FileDialogSeam& fileDialogs() { return g_files ? *g_files : g_realFiles; }
DesktopSeam& desktop() { return g_desktop ? *g_desktop : g_realDesktop; }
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

bool RecordingDesktop::openFile(const QString& path)
{
    opened << path;
    return result;
}

bool RecordingDesktop::startProgram(const QString& program, const QStringList& args)
{
    started << (program + (args.isEmpty() ? QString() : QLatin1Char(' ') + args.join(QLatin1Char(' '))));
    return result;
}

ScopedSeams::ScopedSeams()
{
    setMessages(&messages);
    setFileDialogs(&files);
    setDesktop(&desktop);
}

ScopedSeams::~ScopedSeams()
{
    setMessages(nullptr);
    setFileDialogs(nullptr);
    setDesktop(nullptr);
}

} // namespace k7::ui
