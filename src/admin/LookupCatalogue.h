#pragma once
#include "dialogs/ListWindow.h"

namespace k7::admin {

// The catalogue of the lookup tables of one kind (sys_T_Table): frm0803
// lists the common phrases (kind 0), frm0804 the system categories (kind 1).
// Open edits the chosen lookup table in the summaries editor, read-only
// when the user has Read without Change.
class LookupCatalogue : public dialogs::ListWindow {
    Q_OBJECT
public:
    explicit LookupCatalogue(int kind, QWidget* parent = nullptr);

    int kind() const { return m_kind; }

protected:
    void openRecord() override;

private:
    int m_kind;
};

} // namespace k7::admin
