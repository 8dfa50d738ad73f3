/*
 * Checks how help addresses are built from the application settings. With no [Help] BaseAddress
 * stored, the address is a local file address ending in the help folder. With one stored, it is
 * that base joined to the help folder and the requested page. The quick start page is checked the
 * same way against its own QuickStartAddress entry. Each test calls init on the shared settings
 * object before it reads or writes any value.
 */
#include "common/help_address.h"

#include "platform/settings/settings_manager.h"

#include <gtest/gtest.h>

using gig::system::helpAddress;

TEST(HelpAddress, BaseSettingThenTheHelpFolderAndPage)
{
    gig::platform::SettingsManager &settings = gig::platform::appSettings();
    // The file name and size limit given here are the ones the setting text below names.
    settings.init(QStringLiteral("Gigdates.INI"), gig::platform::AppSettingsMaxBytes);
    EXPECT_TRUE(helpAddress().address.startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(helpAddress().address.endsWith(QStringLiteral("/documents/gigdatehelp/")));
    // The setting field names the INI entry the address is read from.
    EXPECT_EQ(helpAddress().setting, QStringLiteral("[Help] BaseAddress in Gigdates.INI"));

    const struct {
        const char *base;
        const char *page;
        const char *address;
    } cases[] = {
        {"https://help.example.org", "", "https://help.example.org/documents/gigdatehelp/"},
        {"https://help.example.org/", "browse.htm", "https://help.example.org/documents/gigdatehelp/browse.htm"},
    };
    // The two bases differ only by a trailing slash and both give one slash before the folder; an
    // empty page leaves the address ending at the folder.
    for (const auto &c : cases) {
        settings.put(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QString::fromLatin1(c.base));
        EXPECT_EQ(helpAddress(QString::fromLatin1(c.page)).address, QString::fromLatin1(c.address)) << c.base;
    }
}

TEST(HelpAddress, QuickStartPageHasABaseOfItsOwn)
{
    gig::platform::SettingsManager &settings = gig::platform::appSettings();
    settings.init(QStringLiteral("Gigdates.INI"), gig::platform::AppSettingsMaxBytes);
    settings.put(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.example.org"));
    EXPECT_TRUE(gig::system::quickStartAddress().address.startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(gig::system::quickStartAddress().setting, QStringLiteral("[Help] QuickStartAddress in Gigdates.INI"));
    // Once QuickStartAddress is set, the quick start page uses it instead of BaseAddress, and its
    // path has no documents level.
    settings.put(QStringLiteral("Help"), QStringLiteral("QuickStartAddress"), QStringLiteral("https://start.example.org/"));
    EXPECT_EQ(gig::system::quickStartAddress().address,
              QStringLiteral("https://start.example.org/gigdatehelp/quick-start.html"));
}
