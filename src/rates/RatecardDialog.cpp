/*
 * Edits one rate card: header fields plus a grid of priced lines whose columns depend on the media
 * kind, the medium's lengths and the user's price switches. The constructor either sets up a new
 * card from the default media kind or loads a stored one. load and mediumChanged both go through
 * setUpColumns, which rebuilds the grid layout. saveRecord validates the gathered card, may copy
 * media prices to client prices, and saves through a RatecardStore built on each call from the
 * database and user.
 */
#include "rates/RatecardDialog.h"

#include "media/data/ColumnSettings.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace k7::rates {

RatecardDialog::RatecardDialog(const RecordRequest& request, QWidget* parent) : PricedEditor(request, false, parent)
{
    setObjectName(QStringLiteral("frmRatecard"));
    setWindowTitle(QStringLiteral("广告刊例价"));
    auto* saveAsButton = ui::namedButton(this, QStringLiteral("cmdSaveas"), QStringLiteral("另存为..."));
    saveAsButton->setAutoDefault(false);
    // Placed before the last two widgets of the bottom row.
    m_bottom->insertWidget(m_bottom->count() - 2, saveAsButton);
    // A new card has nothing stored to copy yet.
    saveAsButton->setEnabled(!request.isNew());
    saveAsButton->setVisible(!isReadOnly());
    connect(saveAsButton, &QPushButton::clicked, this, &RatecardDialog::saveAs);
    connect(button(QStringLiteral("cmdCopyPrice")), &QPushButton::clicked, this, &RatecardDialog::copyMediaPrices);
    // Prices change only for a user who may change client prices.
    button(QStringLiteral("cmdCopyPrice"))->setEnabled(m_switches.changeClient && !isReadOnly());
    m_copyPrice->setEnabled(m_switches.changeClient);

    Loading loading(*this);
    if (request.isNew()) {
        const auto kind = defaultMediaKind(m_db);
        // Without a default media kind the editor is blocked and save as is hidden; this path
        // returns before setChanged(false).
        if (!kind) {
            setUpColumns();
            block();
            saveAsButton->hide();
            return;
        }
        m_kind = *kind;
        setUpColumns();
    } else {
        load(request.key);
    }
    setChanged(false);
}

void RatecardDialog::setUpColumns()
{
    // Order matters: applySettings may unhide a price column from the stored settings, so
    // applySwitches must run after it to hide again the sides the user may not see.
    LineLayout layout = ratecardLayout(m_kind.oldStyle);
    std::vector<media::ColumnSetting> settings;
    if (!m_kind.systemType.isEmpty()
        && media::readColumnSettings(m_db, m_kind.systemType, media::ResourceGrid::RatecardLines, settings))
        applySettings(layout, settings, m_kind.oldStyle);
    applySwitches(layout, m_switches);
    // No length-price columns until a medium is set.
    setLengthPriceColumns(layout, m_mediaId.isEmpty() ? std::vector<MediaLength>{} : m_lengths, m_switches);
    m_lines->setLengths(m_lengths);
    m_lines->setLineLayout(layout);
    fillFrozenList();
}

void RatecardDialog::mediumChanged(bool another)
{
    setUpColumns();
    if (another) {
        // Lines of another medium have no place here.
        PricedLineGrid::Loading loading(*m_lines);
        m_lines->setLineCount(0);
    }
}

void RatecardDialog::load(const QString& id)
{
    const auto card = store().load(id);
    if (!card) {
        ui::critical(this, windowTitle(), card.error().text);
        // It goes on as a new card.
        m_isNew = true;
        m_kind = defaultMediaKind(m_db).value_or(MediaKind{});
        button(QStringLiteral("cmdSaveas"))->setEnabled(false);
        setUpColumns();
        return;
    }
    const RatecardHeader& h = card->header;
    showHeader(h);
    // The lengths are read after the header is shown and before the columns are built, so the
    // length-price columns follow them.
    readMediaLengths(m_db, m_mediaId, m_lengths);
    setUpColumns();
    fillLines(card->lines, true);
}

void RatecardDialog::copyMediaPrices()
{
    if (m_lines->lineCount() == 0)
        return;
    if (ui::question(this, windowTitle(), QStringLiteral("您确定要把媒介刊例价复制到客户刊例价吗?")) != ui::Answer::Yes)
        return;
    m_lines->copyMediaPrices();
}

void RatecardDialog::saveAs()
{
    const auto copy = store().saveAs(m_fields[5]->text());
    if (!copy) {
        showError(copy.error());
        return;
    }
    ui::information(this, windowTitle(), QStringLiteral("另存成功,另存单号为[ %1 ]").arg(*copy));
}

bool RatecardDialog::saveRecord(QString& savedKey)
{
    Ratecard card;
    RatecardHeader& h = card.header;
    takeHeader(h);
    card.lines = collectLines(false);
    // Validation sees the lines as typed; the required list is the one applySettings filled in
    // setUpColumns.
    if (const auto issue = validateRatecard(card, m_kind.oldStyle, int(m_lengths.size()),
                                            m_lines->lineLayout().required,
                                            [this](const QString& key) { return captionOf(key); })) {
        showIssue(*issue);
        return false;
    }
    // The copy runs only once validation has passed, and the lines are gathered again so the saved
    // card carries the copied prices.
    if (m_copyPrice->isChecked() && m_switches.changeClient) {
        m_lines->copyMediaPrices();
        card.lines = collectLines(false);
    }
    return finishSave(store().save(card, m_isNew, m_kind.oldStyle, m_lengths), savedKey);
}

void RatecardDialog::clearForNext()
{
    Loading loading(*this);
    // Field 2 is left as it was.
    for (int i : {0, 1, 3, 4, 5})
        m_fields[i]->clear();
    m_mediaId.clear();
    m_vendorId = 0;
    PricedLineGrid::Loading lines(*m_lines);
    m_lines->setLineCount(0);
}

} // namespace k7::rates
