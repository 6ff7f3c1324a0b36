// One QApplication for every test executable (offscreen), then gtest.
#include "core/Passwords.h"
#include "support/Office.h"
#include "support/TestDb.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Accounts made by tests hash at the least cost; PasswordCostTest keeps the standard one.
    k7::core::SetPasswordHashCost(k7::core::LeastPasswordHashCost());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new k7::test::TemplateCleanup);
    ::testing::AddGlobalTestEnvironment(new k7::test::OfficeShutdown);
    return RUN_ALL_TESTS();
}
