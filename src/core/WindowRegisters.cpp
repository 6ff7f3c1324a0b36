/*
 * Tracks open MDI child windows so that a second open request brings the existing window forward
 * instead of making another. There are two registers: template lists by program ID and mode, and
 * document editors by kind, number and mode. Entries hold QPointer, so a destroyed window leaves a
 * dead entry that find skips. The open functions ask the register first; otherwise they call a
 * factory from windowFactories(), show the result through ShowChildWindow and then register it.
 */
#include "core/WindowRegisters.h"

#include "core/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace k7::core {

QWidget* WindowRegister::find(const QString& key, int mode) const
{
    // Keys are stored upper-cased, so 'po01' and 'PO01' find the same entry.
    const QString k = key.toUpper();
    for (const Entry& e : m_entries)
        if (e.key == k && e.mode == mode && e.window)
            return e.window;
    return nullptr;
}

void WindowRegister::add(const QString& key, int mode, QWidget* window)
{
    // This appends without checking for an existing entry, so callers remove first.
    m_entries.push_back({key.toUpper(), mode, window});
}

void WindowRegister::remove(const QString& key, int mode)
{
    const QString k = key.toUpper();
    // Dead entries match too, and only the first match is dropped.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->key == k && it->mode == mode) {
            m_entries.erase(it);
            return;
        }
}

// These function-local statics are built on first use and shared for the whole run.
WindowRegister& templateRegister()
{
    static WindowRegister r;
    return r;
}

QWidget* DocumentRegister::find(const QString& kind, const QString& key, int mode) const
{
    const QString k = key.toUpper();
    // Unlike the key, the kind is compared case-sensitively.
    for (const Entry& e : m_entries)
        if (e.kind == kind && e.key == k && e.mode == mode && e.window)
            return e.window;
    return nullptr;
}

void DocumentRegister::add(const QString& kind, const QString& key, int mode, QWidget* window)
{
    // Removing first keeps at most one entry per kind, key and mode.
    remove(kind, key, mode);
    m_entries.push_back({kind, key.toUpper(), mode, window});
}

void DocumentRegister::remove(const QString& kind, const QString& key, int mode)
{
    const QString k = key.toUpper();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->kind == kind && it->key == k && it->mode == mode) {
            m_entries.erase(it);
            return;
        }
}

DocumentRegister& documentRegister()
{
    static DocumentRegister r;
    return r;
}

WindowFactories& windowFactories()
{
    static WindowFactories f;
    return f;
}

QMdiSubWindow* ShowChildWindow(QWidget* window)
{
    QMdiArea* area = mainFrame().area;
    // Without an MDI area the window is shown top-level and no frame is returned.
    if (!area) {
        window->show();
        return nullptr;
    }
    QMdiSubWindow* frame = area->addSubWindow(window);
    window->show();
    frame->show();
    area->setActiveSubWindow(frame);
    return frame;
}

void BringChildToFront(QWidget* window)
{
    // An MDI child's parent is its QMdiSubWindow; any other window is raised as a top-level one.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        window->raise();
        window->activateWindow();
        return;
    }
    if (frame->isMinimized())
        frame->showNormal();
    frame->show();
    frame->raise();
    if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
}

namespace {

// Brings the open window forward, or makes one, shows it and lets `enter`
// put it into its register. False when none is open and none can be made.
bool bringForwardOrMake(QWidget* open, const std::function<QWidget*()>& make,
                        const std::function<void(QWidget*)>& enter)
{
    if (open) {
        BringChildToFront(open);
        return true;
    }
    if (!make)
        return false;
    QWidget* window = make();
    if (!window)
        return false;
    ShowChildWindow(window);
    // Registration comes after showing. A factory that returns null leaves the register unchanged.
    enter(window);
    return true;
}

} // namespace

bool OpenTemplateWindow(const QString& programId)
{
    // With no template factory set, the make function is null, so the open fails when no live
    // window exists.
    const auto& f = windowFactories().templateWindow;
    WindowRegister& reg = templateRegister();
    // A dead entry (a window gone without telling) gives way to the new one.
    return bringForwardOrMake(reg.find(programId), f ? std::function<QWidget*()>([&] { return f(programId); }) : nullptr,
                              [&](QWidget* window) {
                                  reg.remove(programId);
                                  reg.add(programId, 0, window);
                              });
}

void CloseTemplateWindow(const QString& programId) { templateRegister().remove(programId, 0); }

bool DocumentRegister::open(const QString& kind, const QString& key, int mode, const std::function<QWidget*()>& make)
{
    return bringForwardOrMake(find(kind, key, mode), make, [&](QWidget* window) { add(kind, key, mode, window); });
}

bool OpenOrderWindow(const QString& orderNo, int mode, bool readOnly)
{
    const auto& stored = windowFactories().storedOrderWindow;
    if (stored)
        return documentRegister().open(documents::kOrder, orderNo, mode,
                                       [&] { return stored(orderNo, mode, readOnly); });
    // Without storedOrderWindow, the new-order factory is used but still registered under orderNo.
    // If that factory is unset too, open returns false.
    return documentRegister().open(documents::kOrder, orderNo, mode, windowFactories().orderWindow);
}

bool OpenPurchaseWindow(const QString& purchaseNo, int mode)
{
    const auto& f = windowFactories().purchaseWindow;
    return documentRegister().open(documents::kPurchase, purchaseNo, mode,
                                   f ? std::function<QWidget*()>([&] { return f(purchaseNo, mode); }) : nullptr);
}

} // namespace k7::core
