/*
 * Builds the package editor on top of the shared priced-line editor. A two-row price grid sits
 * below the lines: row 0 is the client side and row 1 the media side. It has a discount column and
 * one price column per length of the chosen medium. Choosing a medium rereads the lengths and
 * rebuilds the line layout and price columns through setUpColumns, and choosing a vendor drops
 * slot lines after asking. Loading fills the header, lines, discounts and prices in that order, so
 * the price columns exist before their values go in; saving gathers the same parts, validates them
 * and may copy media prices into empty client prices before the store writes the package.
 */
#include "rates/PackageDialog.h"

#include "core/RowScopes.h"
#include "dialogs/PickList.h"
#include "media/data/ColumnSettings.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/session/Session.h"
#include "platform/session/UserContext.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace k7::rates {

namespace {
// Key of the discount column; price columns are keyed by a length's numeric ID, so the two never
// share a key.
const QString kDiscount = QStringLiteral("Discount");
}

PackageDialog::PackageDialog(const RecordRequest& request, QWidget* parent)
    : PricedEditor(request, true, parent), m_prices(new grid::Grid(m_page))
{
    setObjectName(QStringLiteral("frmPackage"));
    setWindowTitle(QStringLiteral("广告套播管理"));
    m_prices->setObjectName(QStringLiteral("vsgPrice"));
    m_prices->setAccessibleName(QStringLiteral("价格"));
    m_prices->setEditable(true);
    m_prices->setSortMode(grid::Grid::SortMode::None);
    m_prices->setMaximumHeight(110);
    m_pageLayout->insertWidget(m_pageLayout->indexOf(m_lines) + 1, m_prices);
    // Column 0 holds the row captions and is never editable; column 1 is the discount, shown with
    // the 0.0% format while the cell keeps the fraction.
    m_prices->setColumns({{.key = QString(), .headers = {QString()}, .width = grid::twips(555), .editable = false},
                          {.key = kDiscount, .headers = {QStringLiteral("折扣")}, .width = grid::twips(945),
                           .type = grid::DataType::Number, .format = QStringLiteral("0.0%"),
                           .alignment = Qt::AlignRight | Qt::AlignVCenter, .keyFilter = grid::KeyFilter::Number}});
    // Freezing the caption column keeps the side names in view while the length columns scroll.
    m_prices->setFixedColumns(1);
    m_prices->setRowCount(2);
    m_prices->setValue(0, 0, QStringLiteral("客户"));
    m_prices->setValue(1, 0, QStringLiteral("媒体"));
    // Each side's row shows and changes as the user's switches allow.
    m_prices->setRowHidden(0, !m_switches.showClient);
    m_prices->setRowHidden(1, !m_switches.showVendor);
    m_prices->setVisible(m_switches.showClient || m_switches.showVendor);
    // Each row is gated by its own side's change switch, and a read-only dialog blocks both rows.
    m_prices->setEditGuard([this](int row, int) {
        return !isReadOnly() && (row == 0 ? m_switches.changeClient : m_switches.changeVendor);
    });
    // The discounts as percent or fraction, kept as the fraction s_Package holds.
    m_prices->setTypedReader([this](int, int c, const QString& text) -> std::optional<grid::Grid::TypedCell> {
        // Only discount text goes through this reader; returning nullopt leaves the other columns,
        // the length prices with their own amount range, to the grid.
        if (m_prices->columnKey(c) != kDiscount)
            return std::nullopt;
        const Result<Money> d = readDiscount(text, NumberRange::decimal(9, 4), m_prices->columnCaption(c));
        // A rejected entry hands its error text back to the grid in place of a value.
        if (!d)
            return grid::Grid::TypedCell{{}, d.error().text};
        // A zero discount is kept as an empty cell, matching how load shows a discount that is not
        // above zero.
        return grid::Grid::TypedCell{d->isZero() ? QVariant() : QVariant(numberText(*d)), {}};
    });
    connect(m_prices, &grid::Grid::cellChanged, this, &PackageDialog::priceEdited);
    connect(button(QStringLiteral("cmdCopyPrice")), &QPushButton::clicked, this, &PackageDialog::copyMediaPrices);
    connect(m_lines, &PricedLineGrid::lookupRequested, this, [this](int row, const QString& key) {
        if (key == QLatin1String("Media_ID"))
            pickLineMedia(row);
    });
    // Copying writes the client row from the media row, so the button needs both change switches
    // as well as an editable dialog.
    button(QStringLiteral("cmdCopyPrice"))->setEnabled(m_switches.changeClient && m_switches.changeVendor && !isReadOnly());
    // The automatic copy on save is offered only to users who may change media prices.
    m_copyPrice->setEnabled(m_switches.changeVendor);
    // Lines of an opened package keep their project once they have a time.
    m_lines->setEditRule([this](int row, const QString& key) -> std::optional<bool> {
        // Returning false locks the cell; nullopt leaves the choice to the grid's other rules, so
        // new packages and lines without a start time keep their project editable.
        if (!m_isNew && (key == QLatin1String("Project") || key == QLatin1String("Project_Detail"))
            && !m_lines->text(row, QStringLiteral("Start_Time")).isEmpty())
            return false;
        return std::nullopt;
    });

    // The guard lasts to the end of the constructor, so filling the form is not counted as a user
    // change.
    Loading loading(*this);
    if (request.isNew()) {
        m_copyPrice->setChecked(true);
        const auto kind = defaultMediaKind(m_db);
        std::vector<media::ColumnSetting> settings;
        // A new package needs a default media kind, and one whose column settings read back empty
        // also blocks entry; a failed read does not block and falls through to the plain layout.
        if (!kind || (media::readColumnSettings(m_db, kind->systemType, media::ResourceGrid::PackageLines, settings)
                      && settings.empty())) {
            setUpColumns();
            // Returning here disables the page and also skips setChanged(false) below.
            block();
            return;
        }
        m_kind = *kind;
        setUpColumns();
    } else {
        load(request.key);
    }
    setChanged(false);
}

void PackageDialog::setUpColumns()
{
    LineLayout layout = packageLayout();
    std::vector<media::ColumnSetting> settings;
    // Stored column settings apply only when a media kind is known and they read back; otherwise
    // the plain package layout stands.
    if (!m_kind.systemType.isEmpty()
        && media::readColumnSettings(m_db, m_kind.systemType, media::ResourceGrid::PackageLines, settings))
        applySettings(layout, settings, false);
    // Letters typed into the vendor's own codes turn to capitals where the
    // system says so; a stored code stays as it is.
    for (LineColumn& c : layout.columns)
        if (c.key.compare(QLatin1String("Vendor_Code"), Qt::CaseInsensitive) == 0)
            c.capitals = m_user.keyUseUpper;
    m_lines->setLineLayout(layout);
    // Price columns come from the chosen medium's lengths, so they are built only once a medium is
    // set; the frozen list is filled last from the layout just applied.
    if (!m_mediaId.isEmpty())
        buildPriceColumns();
    fillFrozenList();
}

void PackageDialog::buildPriceColumns()
{
    // The discounts stay; the prices of another medium go.
    while (m_prices->columnCount() > 2)
        m_prices->removeColumn(m_prices->columnKey(m_prices->columnCount() - 1));
    // A length whose key cannot be read has no price to name.
    for (const MediaLength& l : m_lengths)
        if (l.lengthId.isHeld())
        m_prices->addColumn({.key = QString::number(*l.lengthId), .headers = {l.name}, .width = grid::twips(1095),
                             .type = grid::DataType::Number, .format = QStringLiteral("#,##0.00"),
                             .alignment = Qt::AlignRight | Qt::AlignVCenter, .keyFilter = grid::KeyFilter::Number,
                             .typed = NumberRange::amount()});
}

void PackageDialog::mediumChanged(bool)
{
    // chooseMedium has already read the new medium's lengths, so rebuilding the columns is all
    // that is left, whether or not the medium differs.
    setUpColumns();
}

bool PackageDialog::vendorMayChange()
{
    bool slotLines = false;
    for (int r = 0; r < m_lines->lineCount(); ++r)
        slotLines = slotLines || m_lines->isSlotLine(r);
    // Without slot lines the vendor changes silently; with any, the user must confirm, because
    // vendorChanged will remove them.
    return !slotLines
           || ui::question(this, windowTitle(), QStringLiteral("更换供应商将删除时段明细,您确定要继续吗?"))
                  == ui::Answer::Yes;
}

void PackageDialog::vendorChanged()
{
    // Slot lines belong to the vendor whose slots they are.
    for (int r = m_lines->lineCount() - 1; r >= 0; --r)
        if (m_lines->isSlotLine(r))
            m_lines->removeLine(r);
    setChanged(true);
}

void PackageDialog::pickLineMedia(int row)
{
    // A vendor that cannot be read sells no medium to list.
    if (m_vendorId.isUnread()) {
        ui::critical(this, windowTitle(), unreadRefusal(QStringLiteral("供应商")));
        return;
    }
    // The list is narrowed by the package's media type and vendor; only the first cell of the
    // first chosen row is used, as the line's Media_ID.
    const auto answer = dialogs::ShowNarrowedPick(QStringLiteral("PackageMedia"), UserContext::fromSession(Session::current()),
                                                  {m_kind.mediaType, *m_vendorId}, this);
    if (answer && !answer->isEmpty() && !answer->first().isEmpty())
        m_lines->setCell(row, QStringLiteral("Media_ID"), answer->first().at(0));
}

void PackageDialog::priceEdited(int, int)
{
    // Values written while loading are not the user's edits and must not mark the record changed.
    if (!isLoading())
        setChanged(true);
}

void PackageDialog::copyMediaPrices()
{
    // Fewer than three columns means only the caption and discount columns exist, so the medium
    // has no length prices to copy.
    if (m_prices->columnCount() < 3) {
        ui::messages().show(this, ui::Icon::None, windowTitle(), QStringLiteral("没有媒介刊例价可以复制?"), ui::Buttons::Ok,
                            ui::Answer::Ok);
        return;
    }
    if (ui::question(this, windowTitle(), QStringLiteral("您确定要把媒介刊例价复制到客户刊例价吗?")) != ui::Answer::Yes)
        return;
    copyPrices();
    setChanged(true);
}

void PackageDialog::copyPrices()
{
    // Starts at column 2, so discounts stay per side. A client price that is not zero is kept, and
    // a media price not above zero is never copied. E.g. media 500 and client 0 gives client 500;
    // media 500 and client 450 stays 450.
    for (int c = 2; c < m_prices->columnCount(); ++c)
        if (Money::fromVariant(m_prices->value(1, c)) > Money() && Money::fromVariant(m_prices->value(0, c)).isZero())
            m_prices->setValue(0, c, m_prices->value(1, c));
}

std::vector<PackagePrice> PackageDialog::collectPrices() const
{
    std::vector<PackagePrice> out;
    // One entry per length column, with the client price from row 0, the media price from row 1,
    // and the column key turned back into the length ID.
    for (int c = 2; c < m_prices->columnCount(); ++c)
        out.push_back({m_prices->columnKey(c).toInt(), Money::fromVariant(m_prices->value(0, c)),
                       Money::fromVariant(m_prices->value(1, c))});
    return out;
}

void PackageDialog::load(const QString& id)
{
    const auto pkg = store().load(id);
    if (!pkg) {
        ui::critical(this, windowTitle(), pkg.error().text);
        return;
    }
    const PackageHeader& h = pkg->header;
    m_fields[2]->setText(h.name);
    showHeader(h);
    // The lengths must be read before setUpColumns so the price columns exist when the stored
    // prices are placed.
    readMediaLengths(m_db, m_mediaId, m_lengths);
    setUpColumns();
    // Stored lines that are slot lines are marked as such in the grid.
    fillLines(pkg->lines, true);
    // Discounts of zero or less show as empty cells, the same form the discount reader stores.
    m_prices->setValue(0, 1, h.discount > Money() ? QVariant(numberText(h.discount)) : QVariant());
    m_prices->setValue(1, 1, h.discountMedia > Money() ? QVariant(numberText(h.discountMedia)) : QVariant());
    for (const PackagePrice& p : pkg->prices)
        if (const int c = p.lengthId.isHeld() ? m_prices->columnByKey(QString::number(*p.lengthId)) : -1; c > 1) {
            m_prices->setValue(0, c, numberText(p.price));
            m_prices->setValue(1, c, numberText(p.priceMedia));
        }
}

bool PackageDialog::saveRecord(QString& savedKey)
{
    Package pkg;
    PackageHeader& h = pkg.header;
    takeHeader(h);
    h.name = m_fields[2]->text();
    h.discount = Money::fromVariant(m_prices->value(0, 1));
    h.discountMedia = Money::fromVariant(m_prices->value(1, 1));
    // collectLines(false) keeps empty lines as well.
    pkg.lines = collectLines(false);
    pkg.prices = collectPrices();
    // Validation sees the prices as typed; the automatic copy below runs only once the package
    // passes.
    if (const auto issue = validatePackage(pkg, m_lines->lineLayout().required,
                                           [this](const QString& key) { return captionOf(key); })) {
        showIssue(*issue);
        return false;
    }
    if (m_copyPrice->isChecked()) {
        // Copying changes the grid, so the prices are collected again before the save.
        copyPrices();
        pkg.prices = collectPrices();
    }
    return finishSave(store().save(pkg, m_isNew), savedKey);
}

void PackageDialog::clearForNext()
{
    // Clearing runs under the loading guard, so it does not mark the new record changed.
    Loading loading(*this);
    for (QLineEdit* f : m_fields)
        f->clear();
    m_mediaId.clear();
    // 0 means no vendor is chosen.
    m_vendorId = 0;
    // A new package starts empty: no lines and no prices of the one before.
    PricedLineGrid::Loading lines(*m_lines);
    m_lines->setLineCount(0);
    // Starts at column 1, so both discounts and every price clear; the old medium's price columns
    // stay until another medium is chosen.
    for (int c = 1; c < m_prices->columnCount(); ++c) {
        m_prices->setValue(0, c, QVariant());
        m_prices->setValue(1, c, QVariant());
    }
}

} // namespace k7::rates
