// A mail address handed to the desktop's opener carries a subject and a body at most: a mail program
// would take any other parameter ("attach=", a hidden recipient) as an order.
#include <gtest/gtest.h>

#include "platform/desktop/xdg_open_shell.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace platform::desktop {
namespace {

TEST(MailAddress, OnlySubjectAndBodyParametersPass) {
    const std::pair<const char*, bool> cases[] = {
        {"mailto:help@example.org", true},
        {"mailto:help@example.org?subject=Quiz%20Ladder&body=Hello", true},
        {"mailto:help@example.org?SUBJECT=a&Body=b&", true},
        {"mailto:help@example.org?attach=/home/me/.ssh/id_rsa", false},
        {"mailto:help@example.org?subject=a&attachment=%2Fetc%2Fpasswd", false},
        {"mailto:help@example.org?subject=a&%61ttach=x", false},
        {"mailto:help@example.org?bcc=someone@example.org", false},
        {"mailto:help@example.org?subject", true},
        {"mailto:help@example.org?body=a#&attach=x", false},
        {"https://example.org/?attach=x", true},  // not a mail address: the web page gets its query
    };
    for (auto [address, ok] : cases) EXPECT_EQ(HasOnlyMailTextParameters(address), ok) << address;
}

TEST(MailAddress, TheOpenerRefusesOtherParametersWithALogLineAndStartsNothing) {
    auto log = std::make_shared<support::CapturedLog>();
    Services().log = log;
    // Had the refused address reached the opener, starting this one would have been logged as failing.
    XdgOpenShell shell("/nonexistent/quizladder-opener");
    EXPECT_FALSE(shell.OpenUrl("mailto:help@example.org?subject=Hi&attach=/home/me/.ssh/id_rsa"));
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(log->Errors()[0], "open: refused a mail address with parameters other than subject and body");
    XdgOpenShell opener("true");
    EXPECT_TRUE(opener.OpenUrl("mailto:help@example.org?subject=Hi&body=There"));
    EXPECT_EQ(log->Errors().size(), 1u);
    ResetServices();
}

}  // namespace
}  // namespace platform::desktop
