#pragma once
// The receivables and payables analyses over the analysis database: the
// window is run through its condition dialog as a user confirms it, and
// the result read as "field|...|amount" per row.
#include "AnalysisFixture.h"
#include "analysis/FieldChooser.h"
#include "analysis/FinanceAnalysisWindows.h"
#include "platform/grid/Grid.h"
#include "platform/seams/Seams.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

namespace k7::test {

class FinanceAnalysisTest : public AnalysisTest {
protected:
    // Ctrl+D, then `act` on the dialog before 确定.
    void confirm(analysis::GroupedAnalysisWindow& w, const std::function<void(analysis::SchemeConditionDialog*)>& act = {})
    {
        analysis::SchemeConditionDialog* d = w.dialog();
        QTimer::singleShot(0, d, [d, act] {
            if (act)
                act(d);
            d->cmdOk->click();
        });
        QTest::keyClick(w.grid()->view(), Qt::Key_D, Qt::ControlModifier);
    }
    // Shows exactly the fields of `keys` (in the list's own order).
    static void showOnly(analysis::FieldChooser* f, const QStringList& keys)
    {
        for (int r = 0; r < f->fields().size(); ++r)
            if (keys.contains(f->fields().at(r).key))
                f->editShown(r, true);
        for (int r = 0; r < f->fields().size(); ++r)
            if (!keys.contains(f->fields().at(r).key))
                f->editShown(r, false);
    }
    // The rows from column 1 on as "cell|cell|...", sorted unless `inOrder`.
    static QStringList rows(grid::Grid* g, bool inOrder = false)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->columnCount(); ++c)
                cells << g->text(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        if (!inOrder)
            out.sort();
        return out;
    }
    int logRows(const char* program, const char* action)
    {
        Recordset rs;
        EXPECT_TRUE(db().select("SELECT COUNT(*) FROM Log WHERE Program_ID=? AND Action_Name=?", {program, action}, rs));
        return rs.value(0, 0).toInt();
    }
    ui::ScopedSeams seams;
};

} // namespace k7::test
