#pragma once
// The shared connection gone before a window's next read, and the reconnect
// dialog that read then offers, counted and reopening the same database.
#include "core/Hooks.h"
#include "platform/widgets/RecordDialog.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace k7::test {

class LostConnection {
public:
    // Closes the session's connection now.
    explicit LostConnection(TestDb& db) : m_db(db)
    {
        const auto offer = [this](QWidget*) {
            ++m_offers;
            EXPECT_TRUE(m_db.session().newDb().open(m_db.settings()));
        };
        core::hooks().reconnect = offer;
        ui::RecordDialog::connectionLostHandler() = offer;
        m_db.db().close();
    }
    ~LostConnection()
    {
        core::hooks().reconnect = nullptr;
        ui::RecordDialog::connectionLostHandler() = nullptr;
        if (!m_db.db().isOpen())
            m_db.session().newDb().open(m_db.settings());
    }
    LostConnection(const LostConnection&) = delete;
    LostConnection& operator=(const LostConnection&) = delete;

    // How often a window offered the reconnect.
    int offers() const { return m_offers; }

private:
    TestDb& m_db;
    int m_offers = 0;
};

} // namespace k7::test
