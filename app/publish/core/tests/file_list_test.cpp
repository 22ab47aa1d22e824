#include <gtest/gtest.h>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>

#include "album_folder.h"
#include "file_list.h"
#include "test_support.h"

namespace {

using qv::publish::EntryElementName;
using qv::publish::EntryFileName;

TEST(FileListNames, EncodeEveryNameIntoAnElementNameTheModelReadsBack) {
    struct Case {
        std::string file;
        std::string element;
    };
    const Case cases[] = {
        {"index.html", "f.index.html"},
        {"thumb_01-a.jpg", "f.thumb_01-a.jpg"},
        {"my photo (1).jpg", "f.my:20photo:20:281:29.jpg"},
        {"a&b \"c\" 'd' [e]", "f.a:26b:20:22c:22:20:27d:27:20:5Be:5D"},
        {"été.jpg", "f.été.jpg"},
        {"x:y", "f.x:3Ay"},
        {std::string("caf\xe9.jpg"), "f.caf:E9.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryElementName(c.file), c.element);
        EXPECT_EQ(EntryFileName(c.element), c.file);
        TiXmlDocument document;
        auto* root = new TiXmlElement("FileList");
        document.LinkEndChild(root);
        auto* entry = new TiXmlElement(EntryElementName(c.file));
        entry->SetAttribute("type", "file");
        root->LinkEndChild(entry);
        std::string text;
        document.StreamOut(&text);
        TiXmlDocument reread;
        ASSERT_TRUE(reread.Parse(text)) << text;
        EXPECT_EQ(reread.FirstChildElement("FileList")->FirstChildElement()->ValueStr(), c.element);
    }
    for (const char* bad : {"g.name", "f.", "f.a:2", "f.a:zz", "f.:2E:2E", "f.a:2Fb", "f.:2E"}) {
        EXPECT_FALSE(EntryFileName(bad)) << bad;
    }
}

TEST(FileListReading, RefusesWhatIsNotAFileList) {
    std::string problem;
    EXPECT_TRUE(qv::publish::ReadFileList("<FileList><f.a type=\"file\" id=\"v1\"/></FileList>", &problem));
    EXPECT_FALSE(qv::publish::ReadFileList("<FileList><f.a></FileList>", &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(qv::publish::ReadFileList("<Other/>", &problem));
    EXPECT_FALSE(qv::publish::ReadFileList(std::string(qv::publish::kMaxFileListBytes + 1, ' '), &problem));
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    EXPECT_FALSE(qv::publish::ReadFileList(deep, &problem));
}

TEST(FileListComparison, SkipsAFileOnlyWhenFingerprintSizeAndHashAgree) {
    qvtest::TempFolder album;
    qvtest::WriteFile(album / "same.jpg", "same");
    qvtest::WriteFile(album / "sub/inner.jpg", "inner");
    qvtest::WriteFile(album / "filelist.xml", "stale list from the last transfer");
    qvtest::WriteFile(album / "sub/filelist.xml", "an ordinary file");
    TiXmlElement local("FileList");
    ASSERT_FALSE(qv::publish::BuildFileList(album.path(), &local));
    EXPECT_FALSE(local.FirstChildElement("f.filelist.xml"));
    EXPECT_EQ(qv::publish::CountFiles(album.path()), 3);

    // The remote list: one entry agreeing, one from an older list without size and hash.
    TiXmlElement remote("FileList");
    remote.InsertEndChild(*local.FirstChildElement("f.same.jpg"));
    auto* sub = new TiXmlElement("F.SUB");
    sub->SetAttribute("type", "Folder");
    auto* inner = new TiXmlElement("f.inner.jpg");
    inner->SetAttribute("type", "file");
    inner->SetAttribute("id", local.FirstChildElement("f.sub")->FirstChildElement("f.inner.jpg")->Attribute("id"));
    sub->LinkEndChild(inner);
    remote.LinkEndChild(sub);
    qv::publish::RemoveUnchanged(&local, &remote);
    EXPECT_FALSE(local.FirstChildElement("f.same.jpg"));
    ASSERT_TRUE(local.FirstChildElement("f.sub"));
    EXPECT_TRUE(local.FirstChildElement("f.sub")->FirstChildElement("f.inner.jpg"));
}

}  // namespace

namespace {

// Sets a file's modification time, in nanoseconds.
void SetModified(const std::string& path, int64_t ns) {
    timespec times[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileListDigests, ReuseTheLastListsOnlyForFilesUntouchedBeforeItWasWritten) {
    qvtest::TempFolder album;
    qvtest::WriteFile(album / "a.jpg", "aaaa");
    qvtest::WriteFile(album / "b.jpg", "bbbb");
    SetModified(album / "a.jpg", 1000000000123);
    SetModified(album / "b.jpg", 2000000000000);
    // The last list claims other contents for both files, with their sizes and times.
    const std::string listPath = album / "filelist.xml";
    qvtest::WriteFile(listPath,
                      "<FileList><f.a.jpg type=\"file\" id=\"v1old\" size=\"4\" hash=\"old\" mtime=\"1000000000123\"/>"
                      "<f.b.jpg type=\"file\" id=\"v1old\" size=\"4\" hash=\"old\" mtime=\"2000000000000\"/></FileList>");
    // The list was written in the same clock tick as b.jpg was last changed.
    SetModified(listPath, 2000000000000);
    TiXmlDocument previous(listPath);
    ASSERT_TRUE(previous.LoadFile());
    TiXmlElement local("FileList");
    ASSERT_FALSE(qv::publish::BuildFileList(album.path(), &local, &previous));
    EXPECT_STREQ(local.FirstChildElement("f.a.jpg")->Attribute("hash"), "old");
    EXPECT_STRNE(local.FirstChildElement("f.b.jpg")->Attribute("hash"), "old");
    EXPECT_STREQ(local.FirstChildElement("f.b.jpg")->Attribute("mtime"), "2000000000000");

    // A changed size is always read again.
    qvtest::WriteFile(album / "a.jpg", "aaaaa");
    SetModified(album / "a.jpg", 1000000000123);
    TiXmlElement again("FileList");
    ASSERT_FALSE(qv::publish::BuildFileList(album.path(), &again, &previous));
    EXPECT_STRNE(again.FirstChildElement("f.a.jpg")->Attribute("hash"), "old");
}

}  // namespace

namespace {

// Bytes that differ from block to block, so that a fingerprint or hash taken over the wrong part shows.
std::string Content(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    return bytes;
}

std::string WholeHash(const std::string& bytes) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    return sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
}

TEST(FileListDigests, OneReadGivesTheFingerprintOfTheHeadAndTheHashOfTheWhole) {
    ASSERT_GE(sodium_init(), 0);
    qvtest::TempFolder album;
    const size_t mebibyte = 1 << 20;
    for (size_t size : {size_t{0}, size_t{31}, size_t{30000}, size_t{30016}, size_t{30017}, mebibyte - 1, mebibyte,
                        mebibyte + 1, 2 * mebibyte + 5}) {
        SCOPED_TRACE(size);
        const std::string path = album / ("f" + std::to_string(size));
        const std::string bytes = Content(size);
        qvtest::WriteFile(path, bytes);
        StreamRef stream(qv::OpenReadingStream(path));
        std::optional<qv::publish::FileDigest> digest = qv::publish::DigestFile(path);
        ASSERT_TRUE(digest);
        EXPECT_EQ(digest->fingerprint, qv::ContentFingerprint(stream.get()));
        EXPECT_EQ(digest->size, size);
        EXPECT_EQ(digest->hash, WholeHash(bytes));
    }
    EXPECT_EQ(qv::publish::DigestFile(""), std::nullopt);
    EXPECT_EQ(qv::publish::DigestFile(album / "missing.jpg"), std::nullopt);
    EXPECT_EQ(qv::publish::DigestFile(album.path()), std::nullopt);
}

}  // namespace
