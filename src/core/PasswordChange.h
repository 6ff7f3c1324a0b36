#pragma once
#include <QString>

class QWidget;

namespace k7::core {

// The rules of the password change, apart from the dialog.
class PasswordChange {
public:
    enum class Field { None, Old, New, Confirm };
    struct Result {
        bool changed = false;
        Field focus = Field::None;
    };
    // Shows its own messages; on success the user's hash, PW_Status 1 and
    // PW_Date today are saved in one transaction.
    static Result apply(const QString& oldPassword, const QString& newPassword, const QString& confirmation,
                        QWidget* parent = nullptr);
};

} // namespace k7::core
