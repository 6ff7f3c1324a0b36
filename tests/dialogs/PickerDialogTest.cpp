// The picker base: ticks, the typed answer and a failed read told once.
#include "dialogs/PickerDialog.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace k7;

namespace {

// A picker of names: column 0 ticks, column 1 the name.
class NamePicker : public dialogs::PickerDialog {
public:
    // Fills a two-column list with one row per name, hands it to the base with column 0 as the
    // tick column, and wires 确定 to accept.
    explicit NamePicker(const QStringList& names) : m_list(new grid::Grid(this))
    {
        m_list->setColumns({{.key = "Tick", .headers = {""}, .type = grid::DataType::Boolean},
                            {.key = "Name", .headers = {"名称"}}});
        m_list->setRowCount(int(names.size()));
        for (int r = 0; r < names.size(); ++r)
            m_list->setText(r, "Name", names[r]);
        setTickList(m_list, 0);
        connect(okButton(), &QPushButton::clicked, this, &QDialog::accept);
        // The result is dropped; the test then finds exactly two push buttons, so later calls to
        // either accessor return the same button.
        cancelButton();
    }
    QStringList answer() const
    {
        QStringList out;
        // Names of the ticked rows; the test shows that a hidden row never counts, even when
        // ticked.
        for (int r : tickedRows(true))
            out << m_list->text(r, "Name");
        return out;
    }
    using PickerDialog::tickAllRows;
    using PickerDialog::tickOtherRows;
    using PickerDialog::valueOrReport;
    // Public so the test can tick and hide rows directly.
    grid::Grid* m_list;
};

TEST(PickerDialog, TicksAnswerAndCancel)
{
    NamePicker p({"a", "b", "c"});
    EXPECT_EQ(p.okButton()->text(), "确定");
    EXPECT_EQ(p.cancelButton()->text(), "取消");
    EXPECT_EQ(p.okButton()->objectName(), "cmdOk");
    EXPECT_EQ(p.cancelButton()->objectName(), "cmdCancel");
    // Made once, whatever the number of calls.
    EXPECT_EQ(p.findChildren<QPushButton*>().size(), 2);

    p.m_list->setChecked(1, 0, true);
    EXPECT_EQ(p.answer(), QStringList{"b"});
    p.tickOtherRows();
    EXPECT_EQ(p.answer(), (QStringList{"a", "c"}));
    p.m_list->setRowHidden(2, true);  // a hidden row is no answer
    EXPECT_EQ(p.answer(), QStringList{"a"});
    p.tickAllRows(false);
    EXPECT_TRUE(p.answer().isEmpty());
    p.tickAllRows(true);
    EXPECT_EQ(p.answer(), (QStringList{"a", "b"}));

    // 确定 gives the typed answer, 取消 none.
    QTimer::singleShot(0, &p, [&p] { p.okButton()->click(); });
    // The zero-delay timer fires once runPicker's modal loop runs and clicks 确定, giving the ticked
    // a and b; the second run is cancelled and gives no value.
    EXPECT_EQ(dialogs::runPicker(p), std::optional<QStringList>(QStringList{"a", "b"}));
    QTimer::singleShot(0, &p, [&p] { p.cancelButton()->click(); });
    EXPECT_EQ(dialogs::runPicker(p), std::nullopt);
}

TEST(PickerDialog, FailedReadIsReported)
{
    ui::ScopedSeams seams;
    NamePicker p({});
    EXPECT_EQ(p.valueOrReport(Result<int>(7)), 7);
    EXPECT_TRUE(seams.messages.shown.empty());
    // A failed result gives the int default 0 and shows one critical box with the error's own
    // text.
    EXPECT_EQ(p.valueOrReport(Result<int>(StoreError::refused("读不到"))), 0);
    ASSERT_EQ(seams.messages.shown.size(), 1u);
    EXPECT_EQ(seams.messages.shown[0].icon, ui::Icon::Critical);
    EXPECT_EQ(seams.messages.shown[0].title, "错误");
    EXPECT_EQ(seams.messages.shown[0].text, "读不到");
}

} // namespace
