#include <gtest/gtest.h>

#include <unistd.h>

#include "html_message.h"
#include "test_support.h"

namespace {

using postrel::CMIMEMessage;
using Part = CMIMEMessage::CMIMEPart;

// What quoted-printable text decodes to, line ends as CR LF.
std::string DecodeQuotedPrintable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

class EmbedImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::WriteFile(folder / "album/a.jpg", "jpeg bytes");
        qvtest::WriteFile(folder / "album/pictures/b.GIF", "gif bytes");
        qvtest::WriteFile(folder / "album/c.png", "png bytes");
        qvtest::WriteFile(folder / "secret.jpg", "not for mailing");
    }

    // The page after embedding, with the parts added to a fresh root.
    std::string Embed(std::string page) {
        root = std::make_unique<Part>(postrel::kMultipartRelated, "", 0, "", "", 0);
        postrel::EmbedImages(page, *root, folder / "album");
        return page;
    }
    const Part& Child(size_t i) const { return *root->children.at(i); }

    qvtest::TempFolder folder;
    std::unique_ptr<Part> root;
};

TEST_F(EmbedImagesTest, PicturesOfThePageFolderBecomeRelatedParts) {
    EXPECT_EQ(Embed("<img src=\"a.jpg\"><td background=\"pictures/b.GIF\"><img src=\"c.png\">"),
              "<img src=\"cid:marbrook_image_id_1\"><td background=\"cid:marbrook_image_id_2\">"
              "<img src=\"cid:marbrook_image_id_3\">");
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(Child(0).contentType, postrel::kImageJpeg);
    EXPECT_EQ(Child(0).contentId, "marbrook_image_id_1");
    EXPECT_EQ(Child(0).name, "a.jpg");
    EXPECT_EQ(Child(0).length, 10u);
    EXPECT_EQ(Child(0).options & postrel::kContentInMemory, 0) << "a picture is read while it is written";
    EXPECT_EQ(qvtest::ReadFile(Child(0).content), "jpeg bytes");
    EXPECT_EQ(Child(1).contentType, postrel::kImageGif);
    EXPECT_EQ(Child(1).name, "b.GIF");
    EXPECT_EQ(Child(2).contentType, postrel::kOctetStream);
}

TEST_F(EmbedImagesTest, UnquotedReferencesGetQuotes) {
    EXPECT_EQ(Embed("<img src=a.jpg alt=x>"), "<img src=\"cid:marbrook_image_id_1\" alt=x>");
    EXPECT_EQ(Embed("<body background=a.jpg>"), "<body background=\"cid:marbrook_image_id_1\">");
    EXPECT_EQ(root->children.size(), 1u);
    // A value that runs to the end of the text ends the embedding.
    EXPECT_EQ(Embed("<img src=a.jpg"), "<img src=\"a.jpg");
    EXPECT_TRUE(root->children.empty());
    EXPECT_EQ(Embed("<img src=\"a.jpg"), "<img src=\"a.jpg");
}

TEST_F(EmbedImagesTest, AttributesAreFoundInEitherCaseButNotWithABlankBeforeTheEquals) {
    EXPECT_EQ(Embed("<IMG SRC=\"a.jpg\"><img Src=\"a.jpg\"><img src =\"a.jpg\">"),
              "<IMG SRC=\"cid:marbrook_image_id_1\"><img Src=\"cid:marbrook_image_id_2\"><img src =\"a.jpg\">");
    // Two references to one file embed it twice.
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(Child(1).contentId, "marbrook_image_id_2");
}

TEST_F(EmbedImagesTest, IdsCountInHexadecimal) {
    std::string page;
    for (int i = 0; i < 11; ++i) page += "<img src=\"a.jpg\">";
    std::string embedded = Embed(page);
    EXPECT_NE(embedded.find("cid:marbrook_image_id_a\""), std::string::npos);
    EXPECT_NE(embedded.find("cid:marbrook_image_id_b\""), std::string::npos);
    EXPECT_EQ(root->children.size(), 11u);
}

TEST_F(EmbedImagesTest, AddressesNameTheFilesABrowserShows) {
    qvtest::WriteFile(folder / "album/my photo.jpg", "blank");
    qvtest::WriteFile(folder / "album/Tom & Ann.jpg", "ampersand");
    qvtest::WriteFile(folder / "album/100%.jpg", "percent");
    Embed("<img src=\"my%20photo.jpg\"><img src=\"Tom%20&amp;%20Ann.jpg\"><img src=\"a.jpg?size=2#top\">"
          "<img src=\"100%.jpg\"><img src=\"%2E%2E/secret.jpg\"><img src=\"pictures%2Fb.GIF\">");
    std::vector<std::string> embedded;
    for (const auto& part : root->children) embedded.push_back(part->contentId + " " + qvtest::ReadFile(part->content));
    EXPECT_EQ(embedded, (std::vector<std::string>{"marbrook_image_id_1 blank", "marbrook_image_id_2 ampersand",
                                                  "marbrook_image_id_3 jpeg bytes", "marbrook_image_id_4 percent",
                                                  "marbrook_image_id_6 gif bytes"}));
    EXPECT_EQ(Child(1).name, "Tom & Ann.jpg");
}

TEST_F(EmbedImagesTest, OnlyFilesInsideThePageFolderAreAttached) {
    ASSERT_EQ(symlink((folder / "secret.jpg").c_str(), (folder / "album/link.jpg").c_str()), 0);
    ASSERT_EQ(symlink((folder / "album/a.jpg").c_str(), (folder / "album/inner.jpg").c_str()), 0);
    qvtest::WriteFile(folder / "album/folder.jpg/x", "");
    const std::string references[] = {
        folder / "secret.jpg", folder / "album/a.jpg", "../secret.jpg", "pictures/../../secret.jpg",
        "link.jpg", "missing.jpg", "folder.jpg", "/etc/passwd", "http://example.com/a.jpg", "",
    };
    for (const std::string& reference : references) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(Embed("<img src=\"" + reference + "\">"), "<img src=\"cid:marbrook_image_id_1\">");
        EXPECT_TRUE(root->children.empty());
    }
    // A link that stays inside the folder, and a Windows separator, are fine.
    Embed("<img src=\"inner.jpg\"><img src=\"pictures\\b.GIF\">");
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(qvtest::ReadFile(Child(0).content), "jpeg bytes");
    EXPECT_EQ(qvtest::ReadFile(Child(1).content), "gif bytes");
}

TEST(QuotedPrintable, EncodesWhatIsNotPrintableAscii) {
    EXPECT_EQ(postrel::EncodeQuotedPrintable("a=b\x0B\tc"), "a=3Db=0B\tc");
    EXPECT_EQ(postrel::EncodeQuotedPrintable("Sommerf\xC3\xA4hre"), "Sommerf=C3=A4hre");
    // Line ends become CR LF; a blank or tab that would end a line is encoded.
    EXPECT_EQ(postrel::EncodeQuotedPrintable("a \r\nb\t\nc\rd "), "a=20\r\nb=09\r\nc\r\nd=20");
}

TEST(QuotedPrintable, LongLinesGetSoftLineBreaks) {
    std::string text = std::string(200, 'x') + "\r\n" + std::string(100, '\xE9') + "\r\n" + std::string(75, 'y') +
                       "\r\n" + std::string(74, 'z') + "=" + "\r\n.starts with a dot";
    std::string encoded = postrel::EncodeQuotedPrintable(text);
    for (const std::string& line : qvtest::Lines(encoded)) {
        std::string content = line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
        EXPECT_LE(content.size(), 76u) << content;
        // A soft break never cuts an encoded byte.
        size_t equals = content.rfind('=');
        if (equals != std::string::npos) {
            EXPECT_TRUE(equals == content.size() - 1 || equals + 3 <= content.size()) << content;
        }
    }
    EXPECT_EQ(DecodeQuotedPrintable(encoded), text);
    EXPECT_NE(encoded.find(std::string(75, 'y') + "\r\n"), std::string::npos) << "a line that fits stays whole";
}

TEST(HtmlMessage, HasTheRelatedAlternativeTree) {
    qvtest::TempFolder folder;
    qvtest::WriteFile(folder / "a.jpg", "jpeg");
    auto message = postrel::BuildHtmlMessage("<p>caf\xC3\xA9</p><img src=a.jpg>", "Bob <bob@x>;ann@x", "", "Hi",
                                             folder.path(), "me@x", postrel::MessageDate{0, 0});
    ASSERT_TRUE(message->IsBuilt());
    EXPECT_EQ(message->GetRecipientCount(), 2);
    EXPECT_EQ(message->GetSender(), "me@x");
    const Part* root = message->Root();
    ASSERT_EQ(root->contentType, postrel::kMultipartRelated);
    ASSERT_EQ(root->children.size(), 2u);
    const Part& alternative = *root->children[0];
    ASSERT_EQ(alternative.contentType, postrel::kMultipartAlternative);
    ASSERT_EQ(alternative.children.size(), 2u);
    EXPECT_EQ(alternative.children[0]->content, postrel::PlainTextFallback());
    EXPECT_EQ(alternative.children[1]->content, "<p>caf=C3=A9</p><img src=3D\"cid:marbrook_image_id_1\">");
    EXPECT_EQ(alternative.children[1]->contentId, "; charset=\"utf-8\"");
    EXPECT_EQ(root->children[1]->contentId, "marbrook_image_id_1");
    EXPECT_NE(message->GetHeader().find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
}

}  // namespace
