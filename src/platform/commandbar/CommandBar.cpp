/*
 * Keeps the command bands of a main window (menu bar, pop-up menus, tool bars, status bar), and
 * each band owns its tools. addBand creates or reuses the band's widget. addTool copies the spec
 * into a Tool, then builds the Qt object that fits the band and spec: a status-bar tool button, a
 * separator, a tool-bar label, a plain action or a pop-up's own action. Clicks are forwarded as
 * toolClicked. A Tool's setters store the value and push it to whichever of its action or button
 * exists. A band must be added before tools that name it, including a pop-up before the entry that
 * opens it.
 */
#include "platform/commandbar/CommandBar.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace k7 {

namespace {

// Any value other than StyleCaption or StyleIcon, including an unknown one, shows text under the
// icon.
Qt::ToolButtonStyle buttonStyle(int style)
{
    switch (style) {
    case StyleCaption: return Qt::ToolButtonTextOnly;
    case StyleIcon: return Qt::ToolButtonIconOnly;
    default: return Qt::ToolButtonTextUnderIcon;
    }
}

} // namespace

void Tool::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_action)
        m_action->setText(caption);
    if (m_button) {
        m_button->setText(caption);
        showButton();
    }
    // A tool-bar label's visible text lives in the QLabel inside its widget action, not in the
    // action's text.
    if (m_kind == ToolKind::Label && m_action)
        if (auto* wa = qobject_cast<QWidgetAction*>(m_action))
            if (auto* label = qobject_cast<QLabel*>(wa->defaultWidget()))
                label->setText(caption);
}

void Tool::setStyle(int style)
{
    m_style = style;
    applyStyle();
}

// Status-bar tools have only a button and no action, so they return after the button is styled.
void Tool::applyStyle()
{
    if (m_button) {
        m_button->setToolButtonStyle(buttonStyle(m_style));
        // Caption only: neither text nor icon of an empty label shows.
        m_button->setIcon(m_style == StyleCaption ? QIcon() : m_icon);
        showButton();
    }
    if (!m_action || !m_band)
        return;
    // On a tool bar the style goes to the button Qt made for the action. In a menu, only the icon
    // can be hidden.
    if (m_band->kind() == BandKind::ToolBar) {
        if (auto* bar = qobject_cast<QToolBar*>(m_band->widget()))
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(m_action)))
                b->setToolButtonStyle(buttonStyle(m_style));
    } else {
        m_action->setIconVisibleInMenu(m_style != StyleCaption);
    }
}

void Tool::setTooltip(const QString& tooltip)
{
    m_tooltip = tooltip;
    if (m_action)
        m_action->setToolTip(tooltip);
    if (m_button)
        m_button->setToolTip(tooltip);
}

void Tool::setVisible(bool visible)
{
    m_visible = visible;
    if (m_action)
        m_action->setVisible(visible);
    if (m_button)
        showButton();
}

// Called only when m_button exists. For example, a label captioned "  " with StyleCaption hides
// even while visible, but with StyleIcon and a non-null icon it shows.
void Tool::showButton()
{
    // A status-bar label with nothing to show stays out of the way, so a
    // screen reader meets no nameless item there.
    const bool blank = m_kind == ToolKind::Label && m_caption.trimmed().isEmpty()
        && (m_style == StyleCaption || m_icon.isNull());
    m_button->setHidden(!m_visible || blank);
    // Hidden items are still in the reader's tree; one without a caption
    // is named by what it is for (an empty name reads the caption).
    m_button->setAccessibleName(m_caption.trimmed().isEmpty() ? m_blankName : QString());
}

void Tool::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_action)
        m_action->setEnabled(enabled);
    if (m_button)
        m_button->setEnabled(enabled);
}

// Goes through applyStyle so that a caption-only button keeps an empty icon.
void Tool::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_action)
        m_action->setIcon(icon);
    applyStyle();
}

// The pointers stay owned by the band, so they are valid only as long as the band is.
std::vector<Tool*> Band::tools() const
{
    std::vector<Tool*> out;
    out.reserve(m_tools.size());
    for (const auto& t : m_tools)
        out.push_back(t.get());
    return out;
}

Tool* Band::tool(const QString& name) const
{
    for (const auto& t : m_tools)
        if (t->name() == name)
            return t.get();
    return nullptr;
}

QMenu* Band::menu() const { return qobject_cast<QMenu*>(m_widget); }

// Parented to the window, so it is destroyed with it.
CommandBar::CommandBar(QMainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

CommandBar::~CommandBar() = default;

// Names are not checked for uniqueness, and band() finds the first band with a name. Menu-bar and
// status-bar bands reuse the window's single widget, so two such bands share it and the later one
// renames it.
Band* CommandBar::addBand(const QString& name, BandKind kind, const QString& caption)
{
    auto band = std::make_unique<Band>();
    band->m_name = name;
    band->m_caption = caption;
    band->m_kind = kind;
    switch (kind) {
    case BandKind::MenuBar:
        band->m_widget = m_window->menuBar();
        break;
    case BandKind::Popup:
        band->m_widget = new QMenu(m_window);
        break;
    case BandKind::ToolBar: {
        auto* bar = new QToolBar(caption, m_window);
        m_window->addToolBar(Qt::TopToolBarArea, bar);
        // The button that opens the tools a narrow window cannot show.
        if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(QStringLiteral("更多工具"));
        band->m_widget = bar;
        break;
    }
    case BandKind::StatusBar:
        band->m_widget = m_window->statusBar();
        break;
    }
    band->m_widget->setObjectName(name);
    if (!caption.isEmpty())
        band->m_widget->setAccessibleName(caption);
    m_bands.push_back(std::move(band));
    return m_bands.back().get();
}

// Returns null for an unknown band. All spec fields are copied before any widget exists, so that
// applyStyle at the end sees them.
Tool* CommandBar::addTool(const QString& bandName, const ToolSpec& spec)
{
    Band* b = band(bandName);
    if (!b)
        return nullptr;
    auto tool = std::make_unique<Tool>();
    Tool* t = tool.get();
    t->m_name = spec.name;
    t->m_caption = spec.caption;
    t->m_category = spec.category;
    t->m_kind = spec.kind;
    t->m_style = spec.style;
    t->m_tooltip = spec.tooltip;
    t->m_icon = spec.icon;
    t->m_subBand = spec.subBand;
    t->m_blankName = spec.blankName;
    t->m_band = b;

    if (b->kind() == BandKind::StatusBar) {
        auto* button = new QToolButton(b->widget());
        button->setObjectName(spec.name);
        button->setAutoRaise(true);
        button->setText(spec.caption);
        button->setToolTip(spec.tooltip);
        // Labels take no focus and emit no click.
        if (spec.kind == ToolKind::Label)
            button->setFocusPolicy(Qt::NoFocus);
        else
            connect(button, &QToolButton::clicked, this, [this, t] { emit toolClicked(t); });
        static_cast<QStatusBar*>(b->widget())->addWidget(button);
        t->m_button = button;
    } else if (spec.kind == ToolKind::Separator) {
        // On a menu-bar band, menu() is null and the widget is no tool bar, so the separator gets
        // no action.
        if (auto* menu = b->menu())
            t->m_action = menu->addSeparator();
        else if (auto* bar = qobject_cast<QToolBar*>(b->widget()))
            t->m_action = bar->addSeparator();
    } else if (spec.kind == ToolKind::Label && b->kind() == BandKind::ToolBar) {
        auto* label = new QLabel(spec.caption, b->widget());
        label->setObjectName(spec.name);
        t->m_action = static_cast<QToolBar*>(b->widget())->addWidget(label);
    } else {
        // Only a named pop-up band gives its menu action. A tool with any sub-band found gets no
        // triggered connection below.
        Band* sub = spec.subBand.isEmpty() ? nullptr : band(spec.subBand);
        if (sub && sub->menu()) {
            // A menu-bar entry is its pop-up's own action, so it opens the pop-up.
            t->m_action = sub->menu()->menuAction();
            t->m_action->setText(spec.caption);
        } else {
            t->m_action = new QAction(spec.icon, spec.caption, b->widget());
        }
        t->m_action->setObjectName(spec.name);
        t->m_action->setToolTip(spec.tooltip);
        // The window list's menu is rebuilt each time it is about to show.
        if (spec.kind == ToolKind::WindowList) {
            t->m_windowMenu = new QMenu(b->widget());
            t->m_action->setMenu(t->m_windowMenu);
            connect(t->m_windowMenu, &QMenu::aboutToShow, this, [this, t] { fillWindowList(t); });
        } else if (!sub) {
            connect(t->m_action, &QAction::triggered, this, [this, t] { emit toolClicked(t); });
        }
        b->widget()->addAction(t->m_action);
        // The tool-bar button Qt makes for the action takes the tool's name, so it can be found by
        // object name.
        if (auto* bar = qobject_cast<QToolBar*>(b->widget()))
            if (QWidget* w = bar->widgetForAction(t->m_action))
                w->setObjectName(spec.name);
    }
    if (t->m_action && spec.kind != ToolKind::Label)
        t->m_action->setIcon(spec.icon);
    // Stored before applyStyle, which needs m_band and the action already on the tool bar to reach
    // its button.
    b->m_tools.push_back(std::move(tool));
    t->applyStyle();
    return t;
}

Band* CommandBar::band(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Tool* CommandBar::tool(const QString& bandName, const QString& name) const
{
    const Band* b = band(bandName);
    return b ? b->tool(name) : nullptr;
}

std::vector<Band*> CommandBar::bands() const
{
    std::vector<Band*> out;
    for (const auto& b : m_bands)
        out.push_back(b.get());
    return out;
}

void CommandBar::recalcLayout()
{
    for (const auto& b : m_bands) {
        // Pop-ups are skipped; only widgets placed in the window are laid out again.
        if (b->kind() == BandKind::Popup)
            continue;
        b->widget()->updateGeometry();
        b->widget()->update();
    }
}

void CommandBar::fillWindowList(Tool* tool)
{
    QMenu* menu = tool->m_windowMenu;
    menu->clear();
    // The menu is cleared first, so without an MDI area it stays empty.
    if (!m_area)
        return;
    const auto windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : windows) {
        QAction* a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        QMdiArea* area = m_area;
        // A window closed while the menu lingers is not activated, because the QPointer then reads
        // null.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [area, target] {
            if (target)
                area->setActiveSubWindow(target);
        });
    }
}

} // namespace k7
