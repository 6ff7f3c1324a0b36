#pragma once
#include "platform/store/Store.h"

#include <QString>

namespace k7::core {

// The rules of the password change, apart from the dialog.
class PasswordChange {
public:
    enum class Field { None, Old, New, Confirm };
    // What the dialog tells the user under kTitle: a refusal or a failed
    // write as an error, the success as information.
    struct Outcome {
        bool changed = false;
        Field focus = Field::None;
        QString message;
    };
    static const QString kTitle;

    // On success the user's hash, PW_Status 1 and PW_Date today are saved in
    // one transaction. Only a failed read of the user's row comes back as an
    // error (the window reports it, then missingUser()); nothing is shown.
    static Result<Outcome> apply(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
    static QString missingUser(const QString& userId);
};

} // namespace k7::core
