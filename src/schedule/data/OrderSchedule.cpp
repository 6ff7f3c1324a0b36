/*
 * Connects an order document to its spot sheet and keeps the header totals in step with the lines.
 * loadSheet fills the sheet so that row i shows line i; storeRows and typeCount write the sheet's
 * edits back into the lines, and applyTotals then recomputes the header's spots, GRPs, cost and
 * net cost through computeTotals. applyTotals can hold a total made from an unreadable value only
 * if keepStoredTotals has already recorded that total's basis and header value. addRatecardLines
 * and addPackageLines build lines from picker selections, insert them at insertionRow and
 * recompute the totals.
 */
#include "schedule/data/OrderSchedule.h"
#include "orders/data/OrderRules.h"

#include <QDate>
#include <algorithm>

namespace k7::schedule {

namespace {

// Header dates and the keys of a line's spots map use this compact form, which lets totalsInputOf
// compare them as text in date order.
const QString kDateFormat = QStringLiteral("yyyyMMdd");

QDate day(const QString& yyyymmdd)
{
    // QDate::fromString gives an invalid date when the text does not fit the format.
    return QDate::fromString(yyyymmdd, kDateFormat);
}

// Copies the slot details that rate-card lines and package items share; the caller sets prices,
// package fields and version fields.
void copyOffered(orders::OrderLine& l, const OfferedLine& o)
{
    l.mediaId = o.mediaId;
    l.mediaName = o.mediaName;
    l.vendorId = o.vendorId;
    l.vendorName = o.vendorName;
    l.programName = o.programName;
    l.startTime = o.startTime;
    l.endTime = o.endTime;
    l.position = o.position;
    l.programType = o.programType;
    l.dayOfWeek = o.dayOfWeek;
    l.project = o.project;
    l.projectDetail = o.projectDetail;
    l.vendorCode = o.vendorCode;
    l.cField = o.cFields;
    l.nField = o.nFields;
    // A slot number below 1, such as -3, is stored as 0.
    l.daypartId = o.daypartId > 0 ? o.daypartId : 0;
}

// The version a selection names, or none when it names none or one the order lacks.
const orders::OrderVersion* chosenVersion(const orders::OrderDocument& doc, const std::optional<int>& index)
{
    // With two versions, an index of 2 or -1 gives null, and the lines are then added without
    // version fields.
    return index && *index >= 0 && *index < static_cast<int>(doc.versions.size())
               ? &doc.versions[static_cast<size_t>(*index)]
               : nullptr;
}

void insertLines(orders::OrderDocument& doc, int at, std::vector<orders::OrderLine> lines)
{
    // `at` must lie in 0..lines.size(); insertionRow always returns a value in that range.
    doc.lines.insert(doc.lines.begin() + at, std::make_move_iterator(lines.begin()),
                     std::make_move_iterator(lines.end()));
    doc.changes.lines = true;
    doc.changes.modified = true;
}

} // namespace

// The sheet's view of a line: its package membership, slot, approval flag, weekday mask, media and
// vendor. A slot auto-approval that is not known counts as false.
SpotLine spotLineOf(const orders::OrderLine& line)
{
    SpotLine s;
    s.parentOrder = line.parentOrder;
    s.packageId = line.packageId;
    s.packageItem = line.packageItem;
    s.daypartId = static_cast<int>(line.daypartId);
    s.daypartFlag = line.daypartFlag ? 1 : 0;
    s.selfApproving = line.slotAutoApproved.value_or(false);
    s.mask = line.dayOfWeek;
    s.mediaId = line.mediaId;
    s.vendorId = static_cast<int>(line.vendorId);
    return s;
}

SpotContext spotContextOf(const orders::OrderDocument& doc, int daypartStep, bool readOnly)
{
    SpotContext c;
    for (const auto& [media, deadline] : doc.mediaDeadlines)
        c.deadlines.insert(media.toUpper(), deadline);
    for (const orders::PurchaseLock& p : doc.purchaseLocks)
        c.purchases.push_back({static_cast<int>(p.vendorId), p.month, p.lockStatus});
    c.orderStep = doc.header.orderStatus;
    c.daypartStep = daypartStep;
    c.readOnly = readOnly;
    return c;
}

void loadSheet(SpotSheet& sheet, const orders::OrderDocument& doc, int daypartStep, bool readOnly)
{
    // Removing the old rows first keeps row i matched to line i when a sheet is reloaded with
    // another document.
    sheet.removeRows(0, sheet.rowCount());
    // An entry that would take the order beyond what its save writes is refused.
    sheet.setSpotLimit(orders::kMaxOrderSpots);
    sheet.setPeriod(day(doc.header.startDate), day(doc.header.endDate));
    sheet.setContext(spotContextOf(doc, daypartStep, readOnly));
    sheet.insertRows(0, static_cast<int>(doc.lines.size()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const orders::OrderLine& l = doc.lines[static_cast<size_t>(r)];
        std::map<QDate, qint64> spots;
        for (const auto& [date, n] : l.spots)
            spots[day(date)] += n;
        sheet.setSpots(r, spots);
        sheet.setLine(r, spotLineOf(l));
    }
}

bool storeRows(const SpotSheet& sheet, orders::OrderDocument& doc, const SpotChange& change)
{
    // Clamping guards both containers. Example: firstRow -1 and lastRow 5 with 3 lines writes rows
    // 0 to 2.
    const int rows = std::min(sheet.rowCount(), static_cast<int>(doc.lines.size()));
    for (int r = std::max(change.firstRow, 0); r <= change.lastRow && r < rows; ++r) {
        std::map<QString, qint64> spots;
        for (const auto& [date, n] : sheet.spots(r))
            if (n != 0)
                spots[date.toString(kDateFormat)] = n;
        doc.lines[static_cast<size_t>(r)].spots = std::move(spots);
    }
    // A slot whose approval must be asked again loses its daypart flag.
    for (int r : change.approvalReset)
        if (r < rows)
            doc.lines[static_cast<size_t>(r)].daypartFlag = false;
    // An approval reset alone also counts as a change, so the document is marked modified.
    const bool changed = change.changed() || !change.approvalReset.empty();
    if (changed) {
        doc.changes.spots = true;
        doc.changes.modified = true;
    }
    return changed;
}

// Copies the header's percentages and discount, and gives each line the spots that fall within the
// order period.
TotalsInput totalsInputOf(const orders::OrderDocument& doc)
{
    TotalsInput in;
    const orders::OrderHeader& h = doc.header;
    in.adCommission = h.adCommPercent;
    in.agencyCommission = h.agencyCommPercent;
    in.tax = h.taxPercent;
    in.taxOnCommissions = h.taxAd;
    in.discount = h.discount;
    in.lines.reserve(doc.lines.size());
    for (const orders::OrderLine& l : doc.lines) {
        TotalsLine t;
        if (doc.daySpots) {
            // "yyyymmdd" texts order like their dates.
            qint64 spots = 0;
            // lower_bound starts at the period's first day, and the loop stops after its last day,
            // so spots outside the period count nothing.
            for (auto it = l.spots.lower_bound(h.startDate); it != l.spots.end() && it->first <= h.endDate; ++it)
                spots += it->second;
            t.spots = spots;
        } else if (!l.startDate.isEmpty() && l.startDate >= h.startDate && l.startDate <= h.endDate) {
            t.spots = quantitySpots(l.qty);
        }
        t.package = l.isPackageLine();
        t.packageItem = l.packageItem;
        t.grps = l.grps;
        t.priceNet = l.priceNet;
        t.production = l.production;
        in.lines.push_back(t);
    }
    return in;
}

void keepStoredTotals(orders::OrderDocument& doc)
{
    // Resetting both first means a document with no unreadable totals keeps nothing.
    doc.storedTotals.reset();
    doc.unreadTotal.reset();
    const TotalsInput in = totalsInputOf(doc);
    const OrderTotals t = computeTotals(in);
    // Every total could be computed, so there is nothing to hold and storedTotals stays empty.
    if (std::none_of(t.unreadFrom.begin(), t.unreadFrom.end(), [](const auto& from) { return from.has_value(); }))
        return;
    orders::StoredTotals& kept = doc.storedTotals.emplace();
    // The basis of all four totals is recorded, including totals that were computed. The header
    // values are recorded as they currently stand.
    for (int i = 0; i < kTotals; ++i)
        kept.basis[size_t(i)] = totalsBasis(in, Total(i));
    const orders::OrderHeader& h = doc.header;
    kept.spots = h.spots;
    kept.grps = h.grps;
    kept.cost = h.cost;
    kept.costNet = h.costNet;
}

void applyTotals(orders::OrderDocument& doc)
{
    const TotalsInput in = totalsInputOf(doc);
    const OrderTotals t = computeTotals(in);
    orders::OrderHeader& h = doc.header;
    // Reset on every call, so it names only a problem that the current lines still have.
    doc.unreadTotal.reset();
    // A total made of a value that cannot be read stays as stored while
    // what it is made of is the same; else it is unread, and the save is
    // refused naming that value.
    const orders::StoredTotals* stored = doc.storedTotals ? &*doc.storedTotals : nullptr;
    // Returns true when the stored value should stay. Totals are checked in the order Spots, Grps,
    // Cost, CostNet, and unreadTotal records the first unread part found that way.
    const auto kept = [&](Total total) {
        const std::optional<orders::TotalPart>& from = t.unreadFrom[size_t(total)];
        if (!from)
            return false;
        if (stored && stored->basis[size_t(total)] == totalsBasis(in, total))
            return true;
        if (!doc.unreadTotal)
            doc.unreadTotal = from;
        return false;
    };
    // kept returns true only when stored is non-null, so dereferencing stored here is valid.
    h.spots = kept(Total::Spots) ? stored->spots : t.spots;
    h.grps = kept(Total::Grps) ? stored->grps : t.grps;
    h.cost = kept(Total::Cost) ? stored->cost : t.cost;
    h.costNet = kept(Total::CostNet) ? stored->costNet : t.costNet;
}

SpotChange typeCount(orders::OrderDocument& doc, SpotSheet& sheet, int row, int day, int count)
{
    // The rows are stored even when only approvals were reset. The totals are recomputed only when
    // counts changed.
    const SpotChange c = sheet.type(row, day, count);
    storeRows(sheet, doc, c);
    if (c.changed())
        applyTotals(doc);
    return c;
}

int insertionRow(const orders::OrderDocument& doc, int currentRow)
{
    // A current row of -1, or the blank row (== n), adds at the end.
    const int n = static_cast<int>(doc.lines.size());
    if (currentRow < 0 || currentRow >= n)
        return n;
    // Below the current line and the rest of its package block.
    int at = currentRow + 1;
    const orders::OrderLine& cur = doc.lines[static_cast<size_t>(currentRow)];
    if (cur.isPackageLine())
        while (at < n && doc.lines[static_cast<size_t>(at)].isPackageItem()
               && doc.lines[static_cast<size_t>(at)].packageId == cur.packageId
               && doc.lines[static_cast<size_t>(at)].packageIndex == cur.packageIndex)
            ++at;
    return at;
}

int addRatecardLines(orders::OrderDocument& doc, int currentRow, const RatecardSelection& sel)
{
    // The position is taken before any line is inserted.
    const int at = insertionRow(doc, currentRow);
    const orders::OrderVersion* version = chosenVersion(doc, sel.version);
    std::vector<orders::OrderLine> lines;
    for (const OfferedLine& o : sel.lines) {
        orders::OrderLine l;
        copyOffered(l, o);
        l.pib = o.pib;
        l.price = o.price;
        l.discount = o.discount;
        l.priceNet = o.priceNet;
        l.priceMedia = o.priceMedia;
        l.discountMedia = o.discountMedia;
        l.priceNetMedia = o.priceNetMedia;
        if (version) {
            l.version = version->version;
            l.materialId = version->materialId;
            l.length = version->length;
            l.lengthName = version->lengthName;
            l.typeCode = version->typeCode;
        }
        lines.push_back(std::move(l));
    }
    // With nothing picked, the document and its totals stay untouched, and the return value is the
    // position the lines would have taken.
    if (lines.empty())
        return at;
    insertLines(doc, at, std::move(lines));
    applyTotals(doc);
    return at;
}

int addPackageLines(orders::OrderDocument& doc, int currentRow, const PackageSelection& sel)
{
    const int at = insertionRow(doc, currentRow);
    const orders::OrderVersion* version = chosenVersion(doc, sel.version);
    // Each block gets a new index, even when it repeats a package, so insertionRow can tell the
    // blocks apart.
    ++doc.packageIndex;
    const PackageChoice& p = sel.package;
    std::vector<orders::OrderLine> lines;

    orders::OrderLine header;
    header.packageId = p.packageId;
    // Item 0 marks the block header; computeTotals counts its money but not its spots or GRPs.
    header.packageItem = 0;
    header.packageIndex = doc.packageIndex;
    header.mediaId = p.mediaId;
    header.mediaName = p.mediaName;
    // A vendor key that cannot be read names no vendor.
    header.vendorId = p.vendorId.isHeld() ? *p.vendorId : 0;
    header.vendorName = p.vendorName;
    header.programName = p.packageName;
    header.length = sel.length;
    // Without a price, the header keeps its default price fields.
    if (sel.price) {
        header.price = sel.price->price;
        header.discount = p.discount;
        // Both net prices come from the package's discounts, not from the selection.
        header.priceNet = netPrice(header.price, header.discount);
        header.priceMedia = sel.price->priceMedia;
        header.discountMedia = p.discountMedia;
        header.priceNetMedia = netPrice(header.priceMedia, header.discountMedia);
    }
    lines.push_back(std::move(header));

    for (const OfferedLine& o : sel.items) {
        orders::OrderLine l;
        copyOffered(l, o);
        l.packageId = p.packageId;
        l.packageIndex = doc.packageIndex;
        l.packageItem = o.packageItem;
        if (version) {
            l.version = version->version;
            l.materialId = version->materialId;
            l.length = version->length;
            l.lengthName = version->lengthName;
            l.lengthRemark = version->lengthRemark;
        }
        lines.push_back(std::move(l));
    }
    // The header is always inserted, even when there are no items.
    insertLines(doc, at, std::move(lines));
    applyTotals(doc);
    return at;
}

} // namespace k7::schedule
