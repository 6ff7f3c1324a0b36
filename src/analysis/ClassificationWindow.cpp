#include "analysis/ClassificationWindow.h"

namespace k7::analysis {

namespace {

// Turns a ClassifyKind into the GroupedAnalysisSpec that the grouped analysis window runs on.
// Form, dialog layout, catalogue and view description come from Classification(kind), while the
// period label is fixed. The report callback calls ClassificationReport for the same kind. The
// constructor hands the built spec to the base class and keeps the kind.
GroupedAnalysisSpec classifySpec(ClassifyKind kind)
{
    const ClassifySettings& s = Classification(kind);
    GroupedAnalysisSpec spec;
    spec.form = s.form;
    spec.layout.form = s.dialogForm;
    spec.layout.caption = s.caption;
    spec.layout.periodLabel = QStringLiteral("登记日期:");
    spec.layout.area = s.area;
    spec.catalogue = s.catalogue;
    spec.viewDescription = s.viewDescription;
    // Selects the source column: Client_Source for clients, Vendor_Source for vendors.
    const bool client = kind == ClassifyKind::Client;
    // Before the first run: the layout the window was designed with.
    spec.firstColumns = {AnalysisColumn(QStringLiteral("Hidden"), QString(), false, QString(), 0, true),
                         AnalysisColumn(QStringLiteral("Create_Month"), QStringLiteral("登记月份"), false),
                         client ? AnalysisColumn(QStringLiteral("Client_Source"), QStringLiteral("客户来源"), false)
                                : AnalysisColumn(QStringLiteral("Vendor_Source"), QStringLiteral("供应商来源"), false),
                         AnalysisColumn(QStringLiteral("Num"), QStringLiteral("数量"), true)};
    // Classification counts every record, whoever may see it.
    spec.report = [kind](const UserContext&, const AnalysisConditions& c, const FieldList& fields) {
        // kind is captured by value, so the callback stays valid after classifySpec returns; the
        // user context argument is ignored.
        return ClassificationReport(kind, c, fields);
    };
    return spec;
}

} // namespace

ClassificationWindow::ClassificationWindow(ClassifyKind kind, QWidget* parent)
    : GroupedAnalysisWindow(classifySpec(kind), parent), m_kind(kind)
{
}

} // namespace k7::analysis
