#pragma once
#include "core/output/GridExport.h"

#include <QElapsedTimer>
#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace k7::dialogs {

class ProgressClass;

// The progress window of long jobs: a bar, a line of text and 取消, whose
// only effect is the cancel flag that the job polls.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(ProgressClass& owner, QWidget* parent = nullptr);

    QProgressBar* bar() const { return m_bar; }
    QLabel* text() const { return m_text; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override;  // 取消, Esc and the close box

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ProgressClass& m_owner;
    QProgressBar* m_bar;
    QLabel* m_text;
    QPushButton* m_cancel;
};

// Drives one progress window for one job on the user-interface thread:
//   ProgressClass p; p.strProgressCaption = ...; p.lngProgressMax = n;
//   p.ShowProgress(); for (...) { if (p.blnProgressCancelled) break; ...;
//   p.setProgressValue(p.lngProgressValue + 1); }
// The main window stays disabled from ShowProgress until the object dies.
class ProgressClass {
public:
    // `mainWindow`: the window to disable; by default the application's
    // main window when there is one.
    explicit ProgressClass(QWidget* mainWindow = nullptr);
    ~ProgressClass();
    ProgressClass(const ProgressClass&) = delete;
    ProgressClass& operator=(const ProgressClass&) = delete;

    QString strProgressCaption;
    int lngProgressMax = 0;
    QString strProgressPrompt;  // asked on 取消; empty cancels at once
    bool blnProgressCancelled = false;
    int lngProgressValue = 0;

    void ShowProgress();
    void setProgressValue(int v);
    void setProgressTitle(const QString& text);

    ProgressWindow* window() const { return m_window; }

private:
    QElapsedTimer m_lastPaint;
    QPointer<QWidget> m_main;
    ProgressWindow* m_window;
};

// The shared progress window as the progress of a workbook export.
class ExportProgressWindow : public core::ExportProgress {
public:
    explicit ExportProgressWindow(QWidget* mainWindow = nullptr) : m_progress(mainWindow) {}
    void show(const QString& caption, long max, const QString& cancelPrompt) override;
    void setTitle(const QString& text) override { m_progress.setProgressTitle(text); }
    void setValue(long value) override { m_progress.setProgressValue(static_cast<int>(value)); }
    long value() const override { return m_progress.lngProgressValue; }
    bool cancelled() const override { return m_progress.blnProgressCancelled; }
    ProgressClass& progress() { return m_progress; }

private:
    ProgressClass m_progress;
};

} // namespace k7::dialogs
