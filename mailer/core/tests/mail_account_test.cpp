#include <gtest/gtest.h>

#include "app_profile.h"
#include "mail_account.h"
#include "scoped_hive.h"

namespace {

using postrel::MailAccount;

TEST(MailAccount, IsNotConfiguredUntilWritten) {
    qvtest::ScopedHive hive;
    MailAccount account = postrel::ReadMailAccount();
    EXPECT_FALSE(account.IsConfigured());
    EXPECT_EQ(account.port, -1);
    EXPECT_EQ(account.server, "");
    EXPECT_EQ(account.sender, "");
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook\\Postrel")) << "reading created the key";
}

TEST(MailAccount, IsKeptUnderPostrelsKey) {
    qvtest::ScopedHive hive;
    ASSERT_TRUE(postrel::WriteMailAccount({"smtp.example.com", "ann@example.com", 587}));
    qv::AppProfile profile("Marbrook", "Postrel");
    EXPECT_EQ(profile.GetProfileInt("Account settings", "Port", 0), 587);
    EXPECT_EQ(profile.GetProfileString("Account settings", "SMTP Server"), "smtp.example.com");
    EXPECT_EQ(profile.GetProfileString("Account settings", "From Email"), "ann@example.com");

    MailAccount account = postrel::ReadMailAccount();
    EXPECT_TRUE(account.IsConfigured());
    EXPECT_EQ(account.server, "smtp.example.com");
    EXPECT_EQ(account.sender, "ann@example.com");
    EXPECT_EQ(account.port, 587);
}

TEST(MailAccount, PortsOutsideTheDialogsRangeAreRefused) {
    EXPECT_FALSE(postrel::IsValidPort(0));
    EXPECT_TRUE(postrel::IsValidPort(1));
    EXPECT_TRUE(postrel::IsValidPort(64000));
    EXPECT_FALSE(postrel::IsValidPort(64001));
    EXPECT_TRUE(postrel::IsValidPort(postrel::FirstRunAccount().port));
}

}  // namespace
