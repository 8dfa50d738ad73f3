/*
 * Checks that mailLink trims the address and turns it into a mailto link whose path is the whole
 * rest of the text. '?', '#', '%', spaces and newlines are percent-encoded so they cannot start a
 * query, a fragment or an extra header line.
 */
#include "platform/ui/mail_link.h"

#include <gtest/gtest.h>

namespace gig::platform {
namespace {

TEST(MailLink, StartsAMessageToTheWholeAddressAndNothingElse)
{
    const struct {
        const char *address;
        const char *link;
    } cases[] = {
        {"fan@example.com", "mailto:fan@example.com"},
        {"  fan@example.com  ", "mailto:fan@example.com"},
        // Whatever follows stays part of the address: no subject, copies or attachments.
        {"fan@example.com?attach=/etc/passwd", "mailto:fan@example.com%3Fattach=/etc/passwd"},
        {"fan@example.com\nBcc: all@example.com", "mailto:fan@example.com%0ABcc:%20all@example.com"},
        {"fan@example.com#x", "mailto:fan@example.com%23x"},
        {"%41@example.com", "mailto:%2541@example.com"},
    };
    for (const auto &c : cases) {
        const QUrl link = mailLink(QString::fromLatin1(c.address));
        EXPECT_EQ(link.scheme(), QStringLiteral("mailto")) << c.address;
        EXPECT_EQ(link.toString(QUrl::FullyEncoded), QString::fromLatin1(c.link)) << c.address;
        EXPECT_TRUE(link.query().isEmpty()) << c.address;
    }
    // A blank address trims to nothing and yields an empty QUrl rather than a bare mailto link.
    EXPECT_TRUE(mailLink(QStringLiteral("   ")).isEmpty());
}

} // namespace
} // namespace gig::platform
