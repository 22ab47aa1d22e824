#include <gtest/gtest.h>

#include <deque>

#include "app_profile.h"
#include "composer.h"
#include "mail_test_support.h"
#include "scoped_hive.h"

namespace {

using postrel::MailAccount;

// An account dialog that answers from a queue: an account for OK, nothing for Cancel.
class ScriptedEditor : public postrel::IAccountEditor {
public:
    bool Edit(MailAccount* account) override {
        presets.push_back(*account);
        std::optional<MailAccount> answer = answers.front();
        answers.pop_front();
        if (answer) *account = *answer;
        return answer.has_value();
    }
    std::deque<std::optional<MailAccount>> answers;
    std::vector<MailAccount> presets;
};

const char* kWithoutAccount = "You will not be able to send email without SMTP server information.\n Are you sure?";

TEST(FirstRun, CancelledTwiceThenGivenStoresTheAccount) {
    qvtest::ScopedHive hive;
    qvtest::ScriptedPrompt prompt;
    prompt.answers = {PromptAnswer::No, PromptAnswer::No};
    ScriptedEditor editor;
    editor.answers = {std::nullopt, std::nullopt, MailAccount{"mail.example.com", "ann@example.com", 2525}};
    MailAccount account;
    ASSERT_TRUE(postrel::SetUpFirstAccount(editor, prompt, &account));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{kWithoutAccount, kWithoutAccount}));
    ASSERT_EQ(editor.presets.size(), 3u);
    EXPECT_EQ(editor.presets[0].server, "localhost");
    EXPECT_EQ(editor.presets[0].port, 25);
    MailAccount stored = postrel::ReadMailAccount();
    EXPECT_EQ(stored.server, "mail.example.com");
    EXPECT_EQ(stored.sender, "ann@example.com");
    EXPECT_EQ(stored.port, 2525);
    EXPECT_EQ(account.port, 2525);
}

TEST(FirstRun, GoingOnWithoutAnAccountStoresNothing) {
    qvtest::ScopedHive hive;
    qvtest::ScriptedPrompt prompt;
    prompt.answers = {PromptAnswer::Yes};
    ScriptedEditor editor;
    editor.answers = {std::nullopt};
    MailAccount account;
    EXPECT_FALSE(postrel::SetUpFirstAccount(editor, prompt, &account));
    EXPECT_FALSE(qvtest::UserKeyExists("Software\\Marbrook\\Postrel"));
}

TEST(FirstRun, AnAccountThatCannotBeStoredIsUsedForThisRunAndTheUserIsTold) {
    postrel_test::UnwritableHive hive;
    qvtest::ScriptedPrompt prompt;
    ScriptedEditor editor;
    editor.answers = {MailAccount{"mail.example.com", "ann@example.com", 2525}};
    MailAccount account;
    ASSERT_TRUE(postrel::SetUpFirstAccount(editor, prompt, &account));
    EXPECT_EQ(account.server, "mail.example.com");
    EXPECT_EQ(account.sender, "ann@example.com");
    EXPECT_EQ(account.port, 2525);
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"The mail account settings could not be saved.\nPostrel uses "
                                                      "them until it closes, but will not remember them the next "
                                                      "time it starts."}));
    EXPECT_FALSE(postrel::ReadMailAccount().IsConfigured());
}

TEST(ConfirmSend, NeedsARecipientAndASubjectOrTheUsersWord) {
    const char* kUnclosed = "The message could not be sent.\nAn address in To or CC opens a \"<\" that no \">\" closes.";
    struct Case {
        const char* to;
        const char* cc;
        const char* subject;
        PromptAnswer answer;
        bool send;
        const char* asked;
    };
    const Case cases[] = {
        {"", "", "Hi", PromptAnswer::Ok, false, "The message could not be sent.\nYou should specify some recipients."},
        {"", "carl@example.com", "Hi", PromptAnswer::Ok, true, nullptr},
        {"bob@example.com", "", "", PromptAnswer::Cancel, false, "This message has no subject.\nSelect OK to send it anyway."},
        {"bob@example.com", "", "", PromptAnswer::Ok, true, "This message has no subject.\nSelect OK to send it anyway."},
        // An entry whose bracket does not close would drop itself and every address after it.
        {"bob@example.com; Eve <eve@example.com; carl@example.com", "", "Hi", PromptAnswer::Ok, false, kUnclosed},
        {"bob@example.com", "Eve >eve@example.com<", "", PromptAnswer::Ok, false, kUnclosed},
        {"Bob <bob@example.com>;", "; carl@example.com", "Hi", PromptAnswer::Ok, true, nullptr},
    };
    for (const Case& c : cases) {
        qvtest::ScriptedPrompt prompt;
        prompt.answers = {c.answer};
        EXPECT_EQ(postrel::ConfirmSend(c.to, c.cc, c.subject, prompt), c.send);
        EXPECT_EQ(prompt.asked, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
    }
}

TEST(SendHtmlMail, SendsThePageFromTheAccountsAddress) {
    auto peer = postrel_test::SmtpPeer::Real();
    std::string page = qvtest::ReadFile(postrel_test::FixturePage());
    postrel::DeliveryReport report =
        postrel::SendHtmlMail(page, "", "carl@example.com", "Coast", postrel_test::FixtureFolder(),
                              {"127.0.0.1", "ann@example.com", peer->port()}, {2000, 2000, 2000, 2000});
    ASSERT_TRUE(report.sent) << report.error;
    EXPECT_EQ(peer->Envelope(1), (std::vector<std::string>{"ann@example.com", "carl@example.com"}));
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(peer->MessageFile(1));
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_EQ(message.Part("marbrook_image_id_2"),
              qvtest::ReadFile(postrel_test::FixtureFolder() + "/pictures/harbour.jpg"));
}

}  // namespace
