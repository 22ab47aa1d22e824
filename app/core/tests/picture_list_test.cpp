#include "picture_list.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qv::wizard {
namespace {

// Rows named by their original position: path "/p/N.jpg", title "N".
void Fill(PictureListModel& model, int count) {
    std::vector<PictureRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"/p/" + std::to_string(i) + ".jpg", std::to_string(i), "d" + std::to_string(i), "s" + std::to_string(i)});
    model.Append(std::move(rows));
}

std::vector<int> Order(const PictureListModel& model) {
    std::vector<int> order;
    for (const PictureRow& row : model.rows()) order.push_back(std::stoi(row.title));
    return order;
}

TEST(PictureListTest, MovesCarryWholeRowsAndAnswerTheirNewPlaces) {
    using Move = std::vector<int> (PictureListModel::*)(const std::vector<int>&);
    struct Case {
        const char* name;
        Move move;
        std::vector<int> selected;
        std::vector<int> order;
        std::vector<int> selectedAfter;
    };
    const Case cases[] = {
        {"top keeps distances", &PictureListModel::MoveToTop, {3, 5}, {3, 0, 5, 1, 2, 4}, {0, 2}},
        {"bottom keeps distances", &PictureListModel::MoveToBottom, {0, 2}, {1, 3, 4, 0, 5, 2}, {3, 5}},
        {"up moves each by one", &PictureListModel::MoveUp, {2, 3, 5}, {0, 2, 3, 1, 5, 4}, {1, 2, 4}},
        {"down moves each by one", &PictureListModel::MoveDown, {0, 1, 3}, {2, 0, 1, 4, 3, 5}, {1, 2, 4}},
        {"up with the first row does nothing", &PictureListModel::MoveUp, {0, 4}, {0, 1, 2, 3, 4, 5}, {0, 4}},
        {"down with the last row does nothing", &PictureListModel::MoveDown, {1, 5}, {0, 1, 2, 3, 4, 5}, {1, 5}},
        {"unsorted, repeated and foreign rows", &PictureListModel::MoveToTop, {5, 3, 5, 9, -1}, {3, 0, 5, 1, 2, 4}, {0, 2}},
    };
    for (const Case& entry : cases) {
        PictureListModel model;
        Fill(model, 6);
        EXPECT_EQ((model.*entry.move)(entry.selected), entry.selectedAfter) << entry.name;
        EXPECT_EQ(Order(model), entry.order) << entry.name;
        for (const PictureRow& row : model.rows()) {
            EXPECT_EQ(row.path, "/p/" + row.title + ".jpg") << entry.name;
            EXPECT_EQ(row.description, "d" + row.title) << entry.name;
            EXPECT_EQ(row.subFolder, "s" + row.title) << entry.name;
        }
    }
}

TEST(PictureListTest, TheSelectionOfBothListsFollowsTheMovedRows) {
    PictureListModel model;
    Fill(model, 6);
    QItemSelectionModel selection(&model);
    for (int row : {3, 5}) selection.select(model.index(row, PictureListModel::TitleColumn), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model.MoveToTop({3, 5});
    std::vector<int> selected;
    for (const QModelIndex& index : selection.selectedRows(PictureListModel::PathColumn)) selected.push_back(index.row());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(model.data(model.index(0, PictureListModel::PathColumn), Qt::DisplayRole).toString(), "/p/3.jpg");
}

TEST(PictureListTest, RemoveTakesTheSelectedRowsEvenWhenAPathIsListedTwice) {
    PictureListModel model;
    model.Append({{"/a.jpg", "first", "", ""}, {"/b.jpg", "b", "", ""}, {"/a.jpg", "second", "", ""}, {"/c.jpg", "c", "", ""}});
    model.Remove({2, 1});
    ASSERT_EQ(model.size(), 2);
    EXPECT_EQ(model.row(0).title, "first");
    EXPECT_EQ(model.row(1).title, "c");
    model.Remove({0, 1, 7});
    EXPECT_EQ(model.size(), 0);
}

TEST(PictureListTest, TheAlbumGetsTheRowsRenumberedInListOrder) {
    std::vector<AlbumImage> images(2);
    images[0].Path = "/x/one.png";
    images[0].Name = "one";
    images[0].Description = "first picture";
    images[0].Album = "2004\\May";
    images[0].Index = 7;
    images[1].Path = "/x/two.png";
    images[1].Name = "two";
    images[1].Index = 3;
    PictureListModel model;
    QSignalSpy changed(&model, &PictureListModel::contentChanged);
    model.Load(images);
    EXPECT_EQ(changed.count(), 0);  // filling from the album is no change
    model.MoveDown({0});
    const std::vector<AlbumImage> back = model.ToAlbumImages();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Path.str(), "/x/two.png");
    EXPECT_EQ(back[0].Index, 0);
    EXPECT_EQ(back[1].Name.str(), "one");
    EXPECT_EQ(back[1].Description.str(), "first picture");
    EXPECT_EQ(back[1].Album.str(), "2004\\May");
    EXPECT_EQ(back[1].Index, 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(PictureListTest, DescriptionsAreCleanedAsTheyAreStored) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"first line\r\nsecond\tline \"quoted\"\r\n", "first line\r\nsecond line  quoted "},
        {"\r\n\n  indented\n", "  indented"},
        {"", ""},
        {"\r\n", ""},
    };
    PictureListModel model;
    Fill(model, 1);
    for (const Case& entry : cases) {
        EXPECT_TRUE(model.StoreDescription(0, entry.typed));
        EXPECT_EQ(model.row(0).description, entry.stored) << entry.typed;
    }
    EXPECT_FALSE(model.StoreDescription(1, "beyond the list"));
}

TEST(PictureListTest, TitleCommandsActOnEveryRow) {
    PictureListModel model;
    model.Append({{"/a", "img.1.jpg", "x", ""}, {"/b", "photo", "y", ""}, {"/c", ".hidden", "", ""}});
    model.StripTitleExtensions();
    EXPECT_EQ(model.row(0).title, "img.1");
    EXPECT_EQ(model.row(1).title, "photo");
    EXPECT_EQ(model.row(2).title, "");
    model.ClearAllDescriptions();
    EXPECT_EQ(model.row(0).description, "");
    EXPECT_EQ(model.row(1).description, "");
    model.ClearAllTitles();
    EXPECT_EQ(model.row(1).title, "");
}

TEST(PictureListTest, EditingATitleInTheListKeepsTheOldOneForAnEmptyText) {
    PictureListModel model;
    Fill(model, 2);
    const QModelIndex title = model.index(1, PictureListModel::TitleColumn);
    EXPECT_TRUE(model.flags(title) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, PictureListModel::PathColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(title, QString("Harbour at dusk"), Qt::EditRole));
    EXPECT_EQ(model.row(1).title, "Harbour at dusk");
    EXPECT_FALSE(model.setData(title, QString(), Qt::EditRole));
    EXPECT_EQ(model.row(1).title, "Harbour at dusk");
}

TEST(PictureListTest, SubFoldersShowTheirCommonBeginningAndTakeTheTypedText) {
    PictureListModel model;
    model.Append({{"/a", "a", "", "2004\\May"}, {"/b", "b", "", "2004\\March"}, {"/c", "c", "", "2005"}});
    EXPECT_EQ(model.CommonSubFolder({0, 1}), "2004\\Ma");
    EXPECT_EQ(model.CommonSubFolder({0, 2}), "200");
    EXPECT_EQ(model.CommonSubFolder({}), "");
    model.SetSubFolder({0, 2}, "/2004/May/");
    EXPECT_EQ(model.row(0).subFolder, "2004\\May");
    EXPECT_EQ(model.row(1).subFolder, "2004\\March");
    EXPECT_EQ(model.row(2).subFolder, "2004\\May");
    EXPECT_EQ(PictureListModel::NormaliseSubFolder("//x//"), "\\x\\");
}

}  // namespace
}  // namespace qv::wizard
