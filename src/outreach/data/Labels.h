#pragma once
// Address labels and envelopes from the rows of a label list: the six-line
// label text of the workbook list and the four texts of a printed envelope.
#include "outreach/data/ContactLists.h"
#include "output/data/OutputRun.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPageLayout;

namespace k7::outreach {

// One list row, taken by column key (never by position).
struct LabelRow {
    QString postcode, address, company, recipient, salutation;
};

// What the label options dialog offers.
enum class LabelOutput { None = 0, List = 1, A4Envelopes = 2, A3Envelopes = 3 };
// What a window does with a choice: clients print A4 envelopes and have no
// A3 layout; vendors write the list for every choice.
enum class LabelAction { Nothing, WriteList, PrintEnvelopes, NoA3Layout };
LabelAction labelAction(bool vendor, LabelOutput choice);

// Six lines joined by LF: postcode; empty; address and company; recipient,
// salutation and "(收)"; empty; the sender's address, company and name.
QString labelText(const LabelRow& row, const Sender& sender);

// The label list workbook: one label per key (the key is the label's text),
// the n-th into A<n> of the first sheet in the template's format.
class LabelWriter : public output::SheetWriter {
public:
    QString templateName() const override { return QStringLiteral("PostLable"); }
    QString templateWhat() const override { return QStringLiteral("信封标签"); }
    QString progressCaption(const QString&) const override { return QStringLiteral("信封标签打印"); }
    QString stopQuestion() const override { return QStringLiteral("你确定要停止导出信封标签吗?"); }
    QString loadingText() const override { return QStringLiteral("正在加载Excel,请稍候......"); }
    QString missingTemplateMessage(const QString& path) const override;
    bool missingIsCritical() const override { return true; }
    bool writeKey(xl::Workbook& wb, const QString& key, int index, output::RunContext& ctx) override;
};

// The envelope page: A4 landscape, no margins of its own.
QPageLayout envelopeLayout();
// The four texts of one envelope and where each starts, in units of 1/210
// of the printable width across and 1/297 of its height down.
struct EnvelopeText {
    QString text;
    QPointF at;
};
std::vector<EnvelopeText> envelopeTexts(const LabelRow& row, const Sender& sender);
// Paints one envelope per row, bold 20 point, a new page between rows and
// none after the last. False when the device cannot be painted on.
bool paintEnvelopes(QPagedPaintDevice& device, const std::vector<LabelRow>& rows, const Sender& sender);

} // namespace k7::outreach
