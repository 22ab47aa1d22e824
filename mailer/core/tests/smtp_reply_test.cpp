#include <gtest/gtest.h>

#include "smtp_reply.h"

namespace {

using postrel::SmtpReply;
using postrel::SmtpReplyReader;
using State = SmtpReplyReader::State;

TEST(SmtpReply, MultiLineRepliesAreReadWhole) {
    SmtpReplyReader reader;
    SmtpReply reply;
    reader.Feed("250-mail.example.com\r\n250-SIZE 1000\r\n");
    EXPECT_EQ(reader.Next(&reply), State::NeedMore);
    reader.Feed("250 HELP\r\n354 go");
    ASSERT_EQ(reader.Next(&reply), State::Complete);
    EXPECT_EQ(reply.code, 250);
    EXPECT_EQ(reply.lines, (std::vector<std::string>{"mail.example.com", "SIZE 1000", "HELP"}));
    EXPECT_EQ(reply.Text(), "mail.example.com SIZE 1000 HELP");
    // What followed belongs to the next reply.
    EXPECT_EQ(reader.Next(&reply), State::NeedMore);
    reader.Feed(" ahead\n");
    ASSERT_EQ(reader.Next(&reply), State::Complete);
    EXPECT_EQ(reply.code, 354);
    EXPECT_EQ(reply.Text(), "go ahead");
}

TEST(SmtpReply, RepliesSplitAnywhereComeTogether) {
    const std::string replies = "220-first\r\n220 second\r\n250 ok\r\n221\r\n";
    for (size_t cut = 0; cut <= replies.size(); ++cut) {
        SmtpReplyReader reader;
        std::vector<int> codes;
        SmtpReply reply;
        for (std::string_view piece : {std::string_view(replies).substr(0, cut), std::string_view(replies).substr(cut)}) {
            reader.Feed(piece);
            while (reader.Next(&reply) == State::Complete) codes.push_back(reply.code);
        }
        EXPECT_EQ(codes, (std::vector<int>{220, 250, 221})) << cut;
    }
}

TEST(SmtpReply, WhatIsNotSmtpIsMalformed) {
    const char* cases[] = {
        "HTTP/1.1 400 Bad Request\r\n", "25\r\n", "2500 x\r\n", "250_x\r\n", "250-a\r\n251 b\r\n", "\r\n",
    };
    for (const char* text : cases) {
        SmtpReplyReader reader;
        SmtpReply reply;
        reader.Feed(text);
        EXPECT_EQ(reader.Next(&reply), State::Malformed) << text;
    }
}

TEST(SmtpReply, EndlessRepliesAreMalformed) {
    SmtpReplyReader reader;
    SmtpReply reply;
    reader.Feed(std::string(SmtpReplyReader::kMaximumLine + 1, '2'));
    EXPECT_EQ(reader.Next(&reply), State::Malformed);

    SmtpReplyReader lines;
    for (size_t i = 0; i <= SmtpReplyReader::kMaximumLines; ++i) lines.Feed("250-more\r\n");
    EXPECT_EQ(lines.Next(&reply), State::Malformed);
}

}  // namespace
