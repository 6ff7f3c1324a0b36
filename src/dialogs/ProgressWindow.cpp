/*
 * Keeps a long job running on the user-interface thread visible and cancellable. ProgressClass
 * owns a ProgressWindow, disables the main window from ShowProgress() until it is destroyed, and
 * pumps events in setProgressValue() and setProgressTitle() so the window paints and 取消 is seen
 * between steps. 取消 only hides the window and sets blnProgressCancelled, which the job must poll.
 * ExportProgressWindow forwards a workbook export's progress calls to a ProgressClass.
 */
#include "dialogs/ProgressWindow.h"

#include "platform/seams/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::dialogs {

ProgressWindow::ProgressWindow(ProgressClass& owner, QWidget* parent) : QDialog(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("进度显示"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Progress"));
    m_bar->setAccessibleName(QStringLiteral("进度"));
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(0, 0, 255); }"));
    m_text = new QLabel(QStringLiteral("当前完成0%,剩余100%....."), this);
    m_text->setObjectName(QStringLiteral("ProgressName"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

// The dialog is hidden, never closed or destroyed; with a prompt set, any answer other than Yes
// leaves the job running and the window open.
void ProgressWindow::reject()
{
    if (!m_owner.strProgressPrompt.isEmpty()
        && ui::question(this, QStringLiteral("询问"), m_owner.strProgressPrompt, ui::Buttons::YesNo, ui::Answer::No)
               != ui::Answer::Yes)
        return;
    m_text->setText(QStringLiteral("正在停止,请稍候......"));
    m_owner.blnProgressCancelled = true;
    hide();
    QCoreApplication::processEvents();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The close box is routed through reject() so it asks the same question instead of closing.
    event->ignore();
    reject();
}

namespace {

QWidget* findMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// Without an explicit window, the first visible QMainWindow is used; the QPointer lets the
// destructor skip re-enabling a main window that is already gone.
ProgressClass::ProgressClass(QWidget* mainWindow)
    : m_main(mainWindow ? mainWindow : findMainWindow()), m_window(new ProgressWindow(*this))
{
}

ProgressClass::~ProgressClass()
{
    delete m_window;
    if (m_main)
        m_main->setEnabled(true);
}

void ProgressClass::ShowProgress()
{
    // A negative maximum becomes 0.
    lngProgressValue = 0;
    m_window->bar()->setMaximum(qMax(0, lngProgressMax));
    m_window->bar()->setValue(0);
    m_window->setWindowTitle(strProgressCaption);
    m_window->show();
    m_window->raise();
    if (m_main)
        m_main->setEnabled(false);
    QCoreApplication::processEvents();
}

void ProgressClass::setProgressValue(int v)
{
    // Values are clamped only above: with a maximum of 200, v = 50 shows 25%, and reaching 200
    // clears the text; a maximum of 0 or less also clears it, which avoids dividing by zero.
    if (v > lngProgressMax)
        v = lngProgressMax;
    m_window->bar()->setValue(v);
    lngProgressValue = v;
    if (v == lngProgressMax || lngProgressMax <= 0)
        m_window->text()->clear();
    else
        m_window->text()->setText(QStringLiteral("当前完成%1%,请等待......")
                                      .arg(qRound(100.0 * v / lngProgressMax)));
    if (m_window->isVisible())
        m_window->raise();
    // Jobs step once per cell: let the window paint and see 取消 every 30 ms,
    // not at every step.
    if (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= 30 || v == lngProgressMax) {
        m_lastPaint.restart();
        QCoreApplication::processEvents();
    }
}

void ProgressClass::setProgressTitle(const QString& text)
{
    m_window->text()->setText(text);
    QCoreApplication::processEvents();
}

void ExportProgressWindow::show(const QString& caption, long max, const QString& cancelPrompt)
{
    m_progress.strProgressCaption = caption;
    // The long maximum is narrowed to int.
    m_progress.lngProgressMax = static_cast<int>(max);
    m_progress.strProgressPrompt = cancelPrompt;
    m_progress.ShowProgress();
}

} // namespace k7::dialogs
