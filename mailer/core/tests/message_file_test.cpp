#include <gtest/gtest.h>

#include "html_message.h"
#include "mail_test_support.h"
#include "message_file.h"
#include "text.h"

namespace {

using postrel_test::FixtureFolder;
using postrel_test::FixturePage;

// 2026-12-27 23:12:16 UTC, written in a zone one hour east.
constexpr postrel::MessageDate kDate{1798413136, 60};

// The fixture page as a mail reader gets it back: references pointing to the content ids.
std::string ExpectedHtml() {
    std::string page = qvtest::ReadFile(FixturePage());
    qv::ReplaceAll(page, "background=dot.gif", "background=\"cid:marbrook_image_id_1\"");
    qv::ReplaceAll(page, "src=\"pictures/harbour.jpg\"", "src=\"cid:marbrook_image_id_2\"");
    qv::ReplaceAll(page, "SRC=\"pictures/harbour.jpg\"", "SRC=\"cid:marbrook_image_id_3\"");
    qv::ReplaceAll(page, "src=\"missing.jpg\"", "src=\"cid:marbrook_image_id_4\"");
    return page;
}

TEST(MessageFile, IsTheExpectedRfc822Message) {
    qvtest::TempFolder out;
    std::string error;
    ASSERT_TRUE(postrel::SaveHtmlAsEml(FixturePage(), "Coast & country", out / "page.eml", &error, kDate)) << error;
    std::string written = qvtest::ReadFile(out / "page.eml");
    EXPECT_EQ(written, qvtest::ReadFile(FixtureFolder() + "/../page.eml"));
    // Every line ends in CR LF and keeps within the line limit.
    for (const std::string& line : qvtest::Lines(written)) {
        ASSERT_FALSE(line.empty()) << "a bare line feed";
        EXPECT_EQ(line.back(), '\r');
        EXPECT_LE(line.size(), 77u) << line;
    }
}

TEST(MessageFile, ParsesBackIntoThePageAndItsPictures) {
    qvtest::TempFolder out;
    std::string error;
    ASSERT_TRUE(postrel::SaveHtmlAsEml(FixturePage(), "Coast & country \xC2\xB7 Sommerf\xC3\xA4hre", out / "page.eml",
                                       &error))
        << error;
    postrel_test::ParsedMessage message = postrel_test::ParseWithPython(out / "page.eml");
    ASSERT_TRUE(message.parsed) << message.output;
    EXPECT_EQ(message.structure, (std::vector<std::string>{
                                     "0\tmultipart/related\t\t",
                                     "1\tmultipart/alternative\t\t",
                                     "2\ttext/plain\t\t",
                                     "2\ttext/html\t\t",
                                     "1\timage/gif\tmarbrook_image_id_1\tdot.gif",
                                     "1\timage/jpeg\tmarbrook_image_id_2\tharbour.jpg",
                                     "1\timage/jpeg\tmarbrook_image_id_3\tharbour.jpg",
                                 }));
    EXPECT_EQ(message.subject, "Coast & country \xC2\xB7 Sommerf\xC3\xA4hre");
    // The line end in front of a boundary belongs to the boundary.
    EXPECT_EQ(postrel_test::WithCrLf(message.html) + "\r\n", ExpectedHtml());
    EXPECT_EQ(postrel_test::WithCrLf(message.plain),
              "Your e-mail client do not support HTML. More info on\r\n"
              "https://www.marbrook.com/postrel/html-mail.html\r\n\r\n");
    EXPECT_EQ(message.Part("marbrook_image_id_1"), qvtest::ReadFile(FixtureFolder() + "/dot.gif"));
    EXPECT_EQ(message.Part("marbrook_image_id_2"), qvtest::ReadFile(FixtureFolder() + "/pictures/harbour.jpg"));
    EXPECT_EQ(message.Part("marbrook_image_id_3"), message.Part("marbrook_image_id_2"));
}

TEST(MessageFile, APageThatCannotBeReadWritesNothing) {
    qvtest::TempFolder out;
    std::string error;
    EXPECT_FALSE(postrel::SaveHtmlAsEml(out / "missing.html", "", out / "page.eml", &error));
    EXPECT_EQ(error, "Could not read the page " + (out / "missing.html"));
    EXPECT_TRUE(qvtest::ListTree(out.path()).empty());
    EXPECT_FALSE(postrel::SaveHtmlAsEml(FixturePage(), "", out / "no/folder/page.eml", &error));
    EXPECT_FALSE(postrel::SaveHtmlAsEml(FixturePage(), "", "", &error));
    EXPECT_TRUE(qvtest::ListTree(out.path()).empty());
}

TEST(MessageFile, AnUnfinishedMessageLeavesTheOldFileAlone) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "a.jpg", "jpeg");
    qvtest::WriteFile(folder / "page.eml", "the earlier message");
    auto message = postrel::BuildHtmlMessage("<img src=a.jpg>", "", "", "", folder.path(), "default");
    ASSERT_EQ(remove((folder / "a.jpg").c_str()), 0);
    std::string error;
    EXPECT_FALSE(postrel::WriteMessageFile(*message, folder / "page.eml", &error));
    EXPECT_NE(error.find("Could not read the picture"), std::string::npos) << error;
    EXPECT_EQ(qvtest::ReadFile(folder / "page.eml"), "the earlier message");
    EXPECT_EQ(qvtest::ListTree(folder.path()), (std::vector<std::string>{"page.eml"}));
}

TEST(PageFile, IsReplacedOnlyByACompletePage) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "page.html", "<p>the earlier page</p>");
    std::string page = "<p>edited</p>" + std::string(200000, 'x');
    ASSERT_TRUE(postrel::WritePage(folder / "page.html", page));
    EXPECT_EQ(qvtest::ReadFile(folder / "page.html"), page);

    // A target that cannot be written: nothing changes and nothing is left behind.
    qvtest::WriteFile(folder / "kept/page.html", "<p>kept</p>");
    for (const std::string& target : {folder / "kept", folder / "no/folder/page.html", std::string()}) {
        EXPECT_FALSE(postrel::WritePage(target, page)) << target;
    }
    EXPECT_EQ(qvtest::ReadFile(folder / "kept/page.html"), "<p>kept</p>");
    EXPECT_EQ(qvtest::ListTree(folder.path()), (std::vector<std::string>{"kept/", "kept/page.html", "page.html"}));
}

}  // namespace
