#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QMdiSubWindow;

namespace k7::core {

// Open windows by key (in capitals) and mode, in the order they were added.
class WindowRegister {
public:
    QWidget* find(const QString& key, int mode = 0) const;
    void add(const QString& key, int mode, QWidget* window);
    // Drops the first entry of that key and mode; nothing when there is none.
    void remove(const QString& key, int mode = 0);
    int size() const { return static_cast<int>(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QString key;
        int mode;
        QPointer<QWidget> window;
    };
    std::vector<Entry> m_entries;
};

WindowRegister& templateRegister();

// The kinds of document window kept in the document register.
namespace documents {
inline const QString kOrder = QStringLiteral("Order");
inline const QString kPurchase = QStringLiteral("Purchase");
} // namespace documents

// One register of the open document windows: one window per kind, key (in
// capitals) and mode. A second open brings the window forward; a new document
// enters at its first save.
class DocumentRegister {
public:
    QWidget* find(const QString& kind, const QString& key, int mode = 0) const;
    void add(const QString& kind, const QString& key, int mode, QWidget* window);
    // Drops the entry of that kind, key and mode; nothing when there is none.
    void remove(const QString& kind, const QString& key, int mode = 0);
    int size() const { return static_cast<int>(m_entries.size()); }
    void clear() { m_entries.clear(); }
    // Brings the open window forward, or makes one with `make`, shows it and
    // registers it. False when none is open and none can be made.
    bool open(const QString& kind, const QString& key, int mode, const std::function<QWidget*()>& make);

private:
    struct Entry {
        QString kind;
        QString key;
        int mode;
        QPointer<QWidget> window;
    };
    std::vector<Entry> m_entries;
};
DocumentRegister& documentRegister();

// How the registered kinds of window are made; set by the program once the
// windows exist.
struct WindowFactories {
    std::function<QWidget*(const QString& programId)> templateWindow;
    std::function<QWidget*()> orderWindow;  // a new order
    // A stored order (nullptr when it cannot be opened).
    std::function<QWidget*(const QString& orderNo, int mode, bool readOnly)> storedOrderWindow;
    // The editor of one purchase order in one window mode.
    std::function<QWidget*(const QString& purchaseNo, int mode)> purchaseWindow;
};
WindowFactories& windowFactories();

// The generic list of a program: brought to the front when open, else made.
// False when no such window can be made.
bool OpenTemplateWindow(const QString& programId);
void CloseTemplateWindow(const QString& programId);
// The order and purchase editors through the document register.
bool OpenOrderWindow(const QString& orderNo, int mode, bool readOnly = false);
bool OpenPurchaseWindow(const QString& purchaseNo, int mode);

// Shows `window` as a modeless child of the main window, in front.
QMdiSubWindow* ShowChildWindow(QWidget* window);
// Puts an open child window in front of the others.
void BringChildToFront(QWidget* window);

} // namespace k7::core
