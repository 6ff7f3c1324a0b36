#pragma once
#include "platform/database/SqlFragment.h"
#include "platform/store/Store.h"

namespace k7::admin {

// The catalogue of lookup tables (sys_T_Table): kind 0 the phrases, 1 the
// system classes.
class LookupTableStore : public Store {
public:
    using Store::Store;

    // The catalogue's rows and the condition that keeps one kind.
    static SqlFragment listSelect();
    static SqlFragment kindCondition(int kind);
};

} // namespace k7::admin
