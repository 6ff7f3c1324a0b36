#pragma once
#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace k7 {

enum class BandKind { MenuBar, Popup, ToolBar, StatusBar };
enum class ToolKind { Button, Separator, Label, WindowList };
// Display styles: 0 standard, 1 caption only, 2 icon only, 3 icon and caption.
enum ToolStyle { StyleStandard = 0, StyleCaption = 1, StyleIcon = 2, StyleIconCaption = 3 };

class Band;
class CommandBar;

// One named tool of a band. Setters act on the Qt object at once.
class Tool {
public:
    const QString& name() const { return m_name; }
    const QString& caption() const { return m_caption; }
    const QString& category() const { return m_category; }
    const QString& tag() const { return m_tag; }
    const QString& tooltip() const { return m_tooltip; }
    const QString& subBand() const { return m_subBand; }
    ToolKind kind() const { return m_kind; }
    int style() const { return m_style; }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    Band* band() const { return m_band; }

    void setCaption(const QString& caption);
    void setTag(const QString& tag) { m_tag = tag; }
    void setStyle(int style);
    void setTooltip(const QString& tooltip);
    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setIcon(const QIcon& icon);

    // Menu, menu-bar and toolbar tools have an action; status-bar tools a button.
    QAction* action() const { return m_action; }
    QToolButton* button() const { return m_button; }

private:
    friend class CommandBar;
    void applyStyle();
    void showButton();
    QString m_name, m_caption, m_category, m_tag, m_tooltip, m_subBand, m_blankName;
    ToolKind m_kind = ToolKind::Button;
    int m_style = StyleStandard;
    bool m_visible = true, m_enabled = true;
    QIcon m_icon;
    Band* m_band = nullptr;
    QAction* m_action = nullptr;
    QToolButton* m_button = nullptr;
    QMenu* m_windowMenu = nullptr;  // the open-window list
};

class Band {
public:
    const QString& name() const { return m_name; }
    const QString& caption() const { return m_caption; }
    BandKind kind() const { return m_kind; }
    // Tools left to right / top to bottom.
    std::vector<Tool*> tools() const;
    Tool* tool(const QString& name) const;
    // The Qt object carrying the band: QMenuBar, QMenu, QToolBar or QStatusBar.
    QWidget* widget() const { return m_widget; }
    QMenu* menu() const;

private:
    friend class CommandBar;
    QString m_name, m_caption;
    BandKind m_kind = BandKind::Popup;
    QWidget* m_widget = nullptr;
    std::vector<std::unique_ptr<Tool>> m_tools;
};

// Bands of named tools over the main window's menu bar, toolbar and status
// bar. Every click of a button arrives through one signal with its tool.
class CommandBar : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QMainWindow* window);
    ~CommandBar() override;

    struct ToolSpec {
        QString name;
        QString caption;
        ToolKind kind = ToolKind::Button;
        QString category;
        int style = StyleStandard;
        QString tooltip;
        QIcon icon;
        QString subBand;  // menu-bar entries: the pop-up band they open
        // Status-bar tools: what a screen reader calls the tool while its caption is blank.
        QString blankName;
    };

    Band* addBand(const QString& name, BandKind kind, const QString& caption = QString());
    // Adds at the end of `band`; nullptr when the band does not exist.
    Tool* addTool(const QString& band, const ToolSpec& spec);

    Band* band(const QString& name) const;
    Tool* tool(const QString& band, const QString& name) const;
    std::vector<Band*> bands() const;

    // The child windows the window-list tools show.
    void setWindowArea(QMdiArea* area) { m_area = area; }
    // After changes of visibility, captions or styles.
    void recalcLayout();

signals:
    void toolClicked(k7::Tool* tool);

private:
    void fillWindowList(Tool* tool);
    QMainWindow* m_window;
    QMdiArea* m_area = nullptr;
    std::vector<std::unique_ptr<Band>> m_bands;
};

} // namespace k7
