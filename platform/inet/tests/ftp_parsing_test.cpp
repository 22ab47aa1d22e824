#include <gtest/gtest.h>

#include "inet.h"

namespace {

using qv::FtpReply;
using qv::FtpReplyReader;

TEST(ParseListLine, ReadsUnixAndDosListings) {
    struct Case {
        const char* line;
        bool parsed;
        const char* name;
        bool folder;
        uint64_t size;
    };
    const Case cases[] = {
        {"drwxr-xr-x   2 photo    photo        4096 Dec 27 23:00 album", true, "album", true, 4096},
        {"-rw-r--r--   1 photo    photo      123456 Jan  3  2024 index.html", true, "index.html", false, 123456},
        {"-rw-r--r-- 1 ftp ftp 12 Dec 27 23:00 two  blanks & [brackets].jpg\r", true, "two  blanks & [brackets].jpg",
         false, 12},
        {"-rw-r--r-- 1 ftp ftp 7 Dec 27 23:00  leading blank", true, " leading blank", false, 7},
        {"-rw-r--r-- 1 ftp 7 Dec 27 23:00 no group", true, "no group", false, 7},
        {"lrwxrwxrwx 1 ftp ftp 7 Dec 27 23:00 link -> target", true, "link", false, 7},
        {"-rw-r--r-- 1 ftp ftp 5 Dec 27 23:00 Ünïcödé фото.jpg", true, "Ünïcödé фото.jpg", false, 5},
        {"12-27-26  11:00PM       <DIR>          My Photos", true, "My Photos", true, 0},
        {"01-03-2024  09:15AM              2048 page one.html", true, "page one.html", false, 2048},
        {"12-27-26  23:00                   99 x", true, "x", false, 99},
        {"total 12", false, "", false, 0},
        {"", false, "", false, 0},
        {"drwxr-xr-x 2 a b 4096 Dec 27 23:00", false, "", false, 0},
        {"-rw-r--r-- 1 a b huge Dec 27 23:00 name", false, "", false, 0},
        {"12-27-26  11:00PM  <FILE> name", false, "", false, 0},
        {"random words that mean nothing", false, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<qv::FtpFileInfo> info = qv::ParseListLine(c.line);
        ASSERT_EQ(info.has_value(), c.parsed);
        if (!info) continue;
        EXPECT_EQ(info->name, c.name);
        EXPECT_EQ(info->folder, c.folder);
        EXPECT_EQ(info->size, c.size);
    }
}

TEST(MatchesPattern, FollowsWindowsWildcards) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "anything", true},        {"*.*", "no-dot", true},     {"*.jpg", "a.jpg", true},
        {"*.jpg", "a.jpeg", false},     {"a?c", "abc", true},        {"a?c", "ac", false},
        {"filelist.xml", "filelist.xml", true}, {"filelist.xml", "FileList.xml", false},
        {"*a*b", "xaxxb", true},        {"*a*b", "xaxxbc", false},   {"", "", true},
        {"", "a", false},               {"**", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
    }
}

TEST(FtpReplyReader, GathersMultiLineRepliesAndKeepsTheirText) {
    FtpReplyReader reader;
    FtpReply reply;
    EXPECT_TRUE(reader.Feed("220 ready", &reply));
    EXPECT_EQ(reply.code, 220);
    EXPECT_EQ(reply.text, "220 ready\r\n");

    EXPECT_FALSE(reader.Feed("230-Welcome", &reply));
    EXPECT_FALSE(reader.Feed(" 230 is not the end, it starts with a blank", &reply));
    EXPECT_FALSE(reader.Feed("230-still going", &reply));
    EXPECT_FALSE(reader.Feed("231 another code", &reply));
    EXPECT_TRUE(reader.Feed("230 done", &reply));
    EXPECT_EQ(reply.code, 230);
    EXPECT_EQ(reply.text,
              "230-Welcome\r\n 230 is not the end, it starts with a blank\r\n230-still going\r\n231 another code\r\n"
              "230 done\r\n");

    EXPECT_TRUE(reader.Feed("garbage", &reply));
    EXPECT_EQ(reply.code, 0);
    EXPECT_TRUE(reader.Feed("550", &reply));
    EXPECT_EQ(reply.code, 550);
}

TEST(ParsePassivePort, ReadsTheLastTwoOfSixNumbersAndRefusesTheRest) {
    struct Case {
        const char* reply;
        std::optional<uint16_t> port;
    };
    const Case cases[] = {
        {"227 Entering Passive Mode (127,0,0,1,4,1)\r\n", 1025},
        {"227 =10,1,2,3,255,255\r\n", 65535},
        {"227 Entering Passive Mode (x,127,0,0,1,0,21)\r\n", 21},
        {"227 Entering Passive Mode (127,0,0,1,0,0)\r\n", std::nullopt},
        {"227 Entering Passive Mode (127,0,0,1,256,1)\r\n", std::nullopt},
        {"227 Entering Passive Mode (1270,0,0,1,4,1)\r\n", std::nullopt},
        {"227 Entering Passive Mode (127,0,0,1,4)\r\n", std::nullopt},
        {"227 Entering Passive Mode (99999999999999999999,0,0,1,4,1)\r\n", std::nullopt},
        {"227", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ParsePassivePort(c.reply), c.port) << c.reply;
}

TEST(ParseQuotedFolder, UndoublesQuotesAndNeedsTheClosingOne) {
    struct Case {
        const char* reply;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"257 \"/\" is the current directory\r\n", "/"},
        {"257 \"/my \"\"best\"\" photos\" is current\r\n", "/my \"best\" photos"},
        {"257 \"\"\r\n", ""},
        {"257 \"/unterminated\r\n", std::nullopt},
        {"257 /no/quotes\r\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ParseQuotedFolder(c.reply), c.folder) << c.reply;
}

TEST(ParseUrl, SplitsAddresses) {
    auto url = qv::ParseUrl("FTP://me:pw@example.org:2121/my photos/album");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "ftp");
    EXPECT_EQ(url->user, "me");
    EXPECT_EQ(url->password, "pw");
    EXPECT_EQ(url->server, "example.org");
    EXPECT_EQ(url->port, 2121);
    EXPECT_EQ(url->path, "/my photos/album");

    url = qv::ParseUrl("ftp://[::1]:21");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->server, "::1");
    EXPECT_EQ(url->path, "");

    url = qv::ParseUrl("ftp:///path");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->server, "");

    EXPECT_FALSE(qv::ParseUrl("example.org/photos"));
    EXPECT_FALSE(qv::ParseUrl("ftp://host:0/"));
    EXPECT_FALSE(qv::ParseUrl("ftp://host:99999/"));
    EXPECT_FALSE(qv::ParseUrl("ftp://host:12ab/"));
}

TEST(CanonicalizeUrl, EncodesUnsafeCharactersAndResolvesDots) {
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host/a/b"), "ftp://host/a/b");
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host/my photos"), "ftp://host/my%20photos");
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host/a/./b/../c"), "ftp://host/a/c");
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host/100%25/x%y"), "ftp://host/100%25/x%25y");
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host/\xc3\xa9"), "ftp://host/%C3%A9");
    EXPECT_EQ(qv::CanonicalizeUrl("ftp://host"), "ftp://host");
    EXPECT_FALSE(qv::CanonicalizeUrl("no scheme/path"));
    EXPECT_FALSE(qv::CanonicalizeUrl("ftp://host/" + std::string(300, 'a')));
}

}  // namespace
