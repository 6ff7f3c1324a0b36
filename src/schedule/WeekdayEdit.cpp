/*
 * Applies a weekday pop-up's edit to a spot row through guardMask, warning once per refused day,
 * repainting the row and bringing the pop-up back to the kept mask.
 */
#include "schedule/WeekdayEdit.h"
#include "platform/grid/GridEditors.h"
#include "platform/seams/Seams.h"
#include "schedule/SpotModel.h"

#include <QCheckBox>

namespace k7::schedule {

QString acceptWeekdayMask(QWidget* parent, const QString& title, SpotModel* model, int row, const QString& before,
                          const QString& after, grid::WeekdayMaskEditor* popup)
{
    const MaskEdit e = guardMask(model->sheet(), row, before, after);
    for (int w : e.refused) {
        if (popup)
            popup->box(w)->setFocus();
        ui::critical(parent, title, QStringLiteral("已经输入广告档次,不能修改当前状态!"));
    }
    if (popup && !e.refused.empty()) {
        // "全部" stays as the user left it; only the refused days come back.
        const bool all = popup->box(0)->isChecked();
        popup->setValue(e.mask);
        popup->box(0)->setChecked(all);
    }
    // The row gets the kept mask, not the one typed.
    model->setMask(row, e.mask);
    return e.mask;
}

} // namespace k7::schedule
