#include "theme_test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

#include "album_test_support.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "test_support.h"

namespace qvtest {

namespace {

// The first group of every match of the pattern in text.
std::vector<std::string> Matches(const std::string& text, const QRegularExpression& pattern) {
    std::vector<std::string> found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromStdString(text))) {
        found.push_back(match.captured(1).toStdString());
    }
    return found;
}

}  // namespace

std::vector<PhotoShape> PhotoShapes(const std::string& portraitTitle) {
    return {
        {"harbour.jpg", 2400, 1600, "Harbour at dawn", "Boats\r\nand gulls", 1, true},
        {"tower.jpg", 1000, 1500, portraitTitle, ""},
        {"square.jpg", 1200, 1200, "Square", "One line"},
        {"panorama.jpg", 3600, 900, "Panorama", ""},
        {"small.jpg", 480, 320, "Small", ""},
        {"turned.jpg", 1800, 1200, "Turned", "", 6},
        {"field.jpg", 1600, 1000, "Field", ""},
    };
}

QByteArray Photo(const PhotoShape& shape, int seed) {
    QByteArray jpeg = pixtest::EncodeWithQt(pixtest::PatternBitmap(shape.width, shape.height, seed), "jpg");
    pixtest::Tags tags;
    if (shape.orientation != 1) tags.orientation = static_cast<uint16_t>(shape.orientation);
    if (shape.camera) {
        tags.others = {{"Exif.Image.Model", "Nikon Z 6"},
                       {"Exif.Photo.DateTimeOriginal", "2024:05:17 06:12:40"},
                       {"Exif.Photo.FNumber", "28/10"},
                       {"Exif.Photo.ISOSpeedRatings", "200"}};
    }
    return tags.orientation || !tags.others.empty() ? pixtest::WithTags(jpeg, tags) : jpeg;
}

void AddPhotos(CQuiveraImpl& album, const std::string& folder, const std::vector<PhotoShape>& shapes) {
    int seed = 0;
    for (const PhotoShape& shape : shapes) {
        const std::string path = qv::JoinPath(folder, shape.file);
        const QByteArray bytes = Photo(shape, seed++);
        WriteFile(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        AddPicture(album, path, shape.title, shape.description);
    }
}

std::vector<std::string> Links(const std::string& page) {
    static const QRegularExpression attribute(R"re((?:href|src)="([^"]*)")re");
    static const QRegularExpression import(R"re(@import url\("([^"]*)"\))re");
    std::vector<std::string> links = Matches(page, attribute);
    for (const std::string& sheet : Matches(page, import)) links.push_back(sheet);
    return links;
}

std::map<std::string, std::string> WalkAlbumPages(const std::string& folder, const PageReader& read) {
    std::map<std::string, std::string> reached;
    std::vector<std::string> pending{"index.html"};
    std::set<std::string> linked{"index.html"};
    while (!pending.empty()) {
        const std::string page = pending.back();
        pending.pop_back();
        if (reached.count(page)) continue;
        const std::string path = qv::JoinPath(folder, page);
        if (!Exists(path)) {
            ADD_FAILURE() << "no page " << page;
            continue;
        }
        const std::string& text = reached[page] = read(path);
        const std::string pageFolder = qv::ParentFolder(page);
        for (const std::string& link : Links(text)) {
            const std::string target = pageFolder.empty() ? link : qv::JoinPath(pageFolder, link);
            EXPECT_TRUE(Exists(qv::JoinPath(folder, target))) << page << " links to " << link;
            linked.insert(target);
            if (qv::FileExtension(target) == "html") pending.push_back(target);
        }
    }
    for (const std::string& file : ListTree(folder)) {
        if (file.back() == '/') continue;
        EXPECT_EQ(linked.count(file), 1u) << file << " is used by no page";
    }
    return reached;
}

}  // namespace qvtest
