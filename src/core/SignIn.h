#pragma once
#include <QString>

class QWidget;

namespace k7::core {

// The sign-in attempt rules, apart from the dialog: empty fields, the
// connection, four counted failures, the log row, settings and session.
class SignIn {
public:
    enum class Field { None, UserId, Password, DatabaseLine };
    struct Result {
        bool signedIn = false;
        bool closeDialog = false;
        Field focus = Field::None;
    };

    // One press of OK. Shows its own messages through the seams.
    Result attempt(const QString& userId, const QString& password, const QString& databaseLine,
                   QWidget* parent = nullptr);
    int counted() const { return m_counter; }

    static constexpr int kMaxAttempts = 4;

private:
    int m_counter = 0;
};

} // namespace k7::core
