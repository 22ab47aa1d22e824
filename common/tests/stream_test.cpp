#include <gtest/gtest.h>

#include "stream.h"
#include "test_support.h"

namespace {

std::string ReadText(IStream* stream) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadAll(stream, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(FileStream, CreatedFileAppearsOnlyOnCommit) {
    qvtest::TempFolder temp;
    std::string path = temp / "out.html";
    qvtest::WriteFile(path, "old contents");
    StreamRef out(OpenFileStream(path, FileMode::Create));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Write("new", 3, nullptr), S_OK);
    EXPECT_EQ(qvtest::ReadFile(path), "old contents");
    EXPECT_EQ(out->Commit(), S_OK);
    EXPECT_EQ(qvtest::ReadFile(path), "new");
    EXPECT_EQ(qvtest::ListTree(temp.path()), std::vector<std::string>{"out.html"});
}

TEST(FileStream, LastReleaseCommits) {
    qvtest::TempFolder temp;
    std::string path = temp / "a.txt";
    IStream* out = OpenFileStream(path, FileMode::Create);
    ASSERT_NE(out, nullptr);
    std::string big(200000, 'x');
    size_t written = 0;
    ASSERT_EQ(out->Write(big.data(), big.size(), &written), S_OK);
    EXPECT_EQ(written, big.size());
    EXPECT_EQ(out->Release(), 0u);
    EXPECT_EQ(qvtest::ReadFile(path), big);
}

TEST(FileStream, ReadSeekAndSize) {
    qvtest::TempFolder temp;
    std::string path = temp / "in.bin";
    std::string data;
    for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7);
    qvtest::WriteFile(path, data);
    StreamRef in(OpenFileStream(path, FileMode::Read));
    ASSERT_TRUE(in);
    uint64_t size = 0;
    in->GetSize(&size);
    EXPECT_EQ(size, data.size());
    char small[3];
    size_t got = 0;
    ASSERT_EQ(in->Seek(70000, SeekOrigin::Begin, nullptr), S_OK);
    ASSERT_EQ(in->Read(small, 3, &got), S_OK);
    ASSERT_EQ(got, 3u);
    EXPECT_EQ(std::string(small, 3), data.substr(70000, 3));
    uint64_t position = 0;
    ASSERT_EQ(in->Seek(-4, SeekOrigin::End, &position), S_OK);
    EXPECT_EQ(position, data.size() - 4);
    EXPECT_EQ(ReadText(in.get()), data.substr(data.size() - 4));
    EXPECT_EQ(in->Read(small, 3, &got), S_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_NE(in->Seek(-1, SeekOrigin::Begin, nullptr), S_OK);
    EXPECT_NE(in->Write("x", 1, nullptr), S_OK);
    EXPECT_EQ(in->Commit(), S_OK);
}

TEST(FileStream, OverwritesInPlaceAndReadsBack) {
    qvtest::TempFolder temp;
    StreamRef s(OpenFileStream(temp / "f", FileMode::Create));
    ASSERT_TRUE(s);
    s->Write("hello world", 11, nullptr);
    s->Seek(0, SeekOrigin::Begin, nullptr);
    s->Write("J", 1, nullptr);
    s->Seek(0, SeekOrigin::Begin, nullptr);
    EXPECT_EQ(ReadText(s.get()), "Jello world");
    EXPECT_EQ(s->SetSize(5), S_OK);
    EXPECT_EQ(s->Commit(), S_OK);
    EXPECT_EQ(qvtest::ReadFile(temp / "f"), "Jello");
}

TEST(FileStream, MissingFilesAndFoldersGiveNull) {
    qvtest::TempFolder temp;
    EXPECT_EQ(OpenFileStream(temp / "missing", FileMode::Read), nullptr);
    EXPECT_EQ(OpenFileStream(temp / "no/such/folder/f", FileMode::Create), nullptr);
    EXPECT_EQ(OpenFileStream(temp.path(), FileMode::Read), nullptr);
}

TEST(FileStream, FailedWriteIsReportedAndLeavesNoFile) {
    qvtest::TempFolder temp;
    // The final rename onto a non-empty folder fails.
    std::string target = temp / "busy";
    qvtest::WriteFile(temp / "busy/inside", "x");
    StreamRef out(OpenFileStream(target, FileMode::Create));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Write("data", 4, nullptr), S_OK);
    EXPECT_TRUE(Failed(out->Commit()));
    EXPECT_EQ(qvtest::ListTree(temp.path()), (std::vector<std::string>{"busy/", "busy/inside"}));
}

TEST(FileStream, DiscardKeepsTheOldFileAndFailsLaterWrites) {
    qvtest::TempFolder temp;
    std::string path = temp / "page.htm";
    qvtest::WriteFile(path, "old contents");
    StreamRef out(OpenFileStream(path, FileMode::Create));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Write("partial", 7, nullptr), S_OK);
    DiscardFileStream(out.get());
    EXPECT_TRUE(Failed(out->Write("more", 4, nullptr)));
    EXPECT_TRUE(Failed(out->Commit()));
    out = StreamRef();
    EXPECT_EQ(qvtest::ReadFile(path), "old contents");
    EXPECT_EQ(qvtest::ListTree(temp.path()), std::vector<std::string>{"page.htm"});
}

TEST(MemoryStream, GrowsOnWriteAndReadsBack) {
    StreamRef s(CreateMemoryStream({'a', 'b'}));
    s->Seek(0, SeekOrigin::End, nullptr);
    s->Write("cd", 2, nullptr);
    s->Seek(6, SeekOrigin::Begin, nullptr);
    s->Write("z", 1, nullptr);
    uint64_t size = 0;
    s->GetSize(&size);
    EXPECT_EQ(size, 7u);
    s->Seek(0, SeekOrigin::Begin, nullptr);
    EXPECT_EQ(ReadText(s.get()), std::string("abcd\0\0z", 7));
}

TEST(StreamRef, CountsReferences) {
    IStream* raw = CreateMemoryStream();
    {
        StreamRef a(raw);
        StreamRef b = a;
        EXPECT_EQ(raw->AddRef(), 3u);
        EXPECT_EQ(raw->Release(), 2u);
    }
}

}  // namespace
