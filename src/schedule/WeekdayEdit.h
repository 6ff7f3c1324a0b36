#pragma once
#include <QString>

class QWidget;

namespace k7::grid {
class WeekdayMaskEditor;
}

namespace k7::schedule {

class SpotModel;

// The line grid's weekday pop-up changed a line's mask: a day that already
// carries spots cannot go off ("已经输入广告档次,不能修改当前状态!", once per
// day), the rest goes through. The spot row is repainted and the pop-up,
// when given, shows the mask kept. Returns that mask for the line.
QString acceptWeekdayMask(QWidget* parent, const QString& title, SpotModel* model, int row, const QString& before,
                          const QString& after, grid::WeekdayMaskEditor* popup = nullptr);

} // namespace k7::schedule
