#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "qt_test_support.h"
#include "string_table.h"
#include "wizard_fixture.h"

namespace qv::ui {
namespace {

class ThemePageTest : public WizardWalk {
protected:
    // Create a new album from the start page: the sheet jumps to the theme page.
    CTelmplateSel& NewAlbumOnThemePage() {
        Start();
        PressNext();
        EXPECT_EQ(sheet->GetActiveIndex(), wizard::kThemePage);
        return sheet->themePage();
    }

    QTreeWidgetItem* Root(CTelmplateSel& page, const std::string& pluginId) {
        int index = PluginIndex(pluginId);
        for (int i = 0; i < page.tree().topLevelItemCount(); ++i)
            if (page.tree().topLevelItem(i)->data(0, Qt::UserRole).toInt() == index) return page.tree().topLevelItem(i);
        return nullptr;
    }

    QTreeWidgetItem* Template(CTelmplateSel& page, const std::string& pluginId, const QString& name) {
        QTreeWidgetItem* root = Root(page, pluginId);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) return root->child(i);
        return nullptr;
    }
};

TEST_F(ThemePageTest, TheTreeListsEveryPlugInSortedWithItsThemesAndShowsTheFirstPreview) {
    CTelmplateSel& page = NewAlbumOnThemePage();
    QTreeWidget& tree = page.tree();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    for (int i = 1; i < tree.topLevelItemCount(); ++i)
        EXPECT_LT(tree.topLevelItem(i - 1)->text(0), tree.topLevelItem(i)->text(0)) << "roots sorted by name";
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree.topLevelItem(i);
        int index = root->data(0, Qt::UserRole).toInt();
        EXPECT_EQ(root->text(0).toStdString(), program->album().Plugins.at(index).Name.str())
            << "a root's data is its plug-in's index in the album's list";
        EXPECT_TRUE(root->isExpanded());
    }
    ASSERT_NE(Template(page, "HTML", "Folio"), nullptr);
    ASSERT_NE(Template(page, "Advanced", "Lightbox"), nullptr);
    ASSERT_NE(Template(page, "Advanced", "Postcard"), nullptr);
    QTreeWidgetItem* firstRoot = tree.topLevelItem(0);
    QTreeWidgetItem* first = firstRoot->childCount() > 0 ? firstRoot->child(0) : nullptr;
    EXPECT_EQ(tree.currentItem(), first) << "a new album starts on the first theme of the first root";
    EXPECT_EQ(program->album().TemplateId, -1) << "looking at a theme chooses nothing yet";

    tree.setCurrentItem(Template(page, "Advanced", "Lightbox"));
    EXPECT_TRUE(page.previewPath().endsWith(".jpg")) << page.previewPath().toStdString();
    EXPECT_FALSE(page.preview().pixmap().isNull());
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "theme_page_lightbox"));
    tree.setCurrentItem(Template(page, "HTML", "Folio"));
    EXPECT_TRUE(page.previewPath().contains("Folio")) << page.previewPath().toStdString();
    EXPECT_TRUE(qvtest::SaveScreenshot(*sheet, "theme_page_folio"));
}

// Group and theme names are read whole: each fits the tree's column at its depth, and its
// tooltip holds the name for one that a plug-in makes longer.
TEST_F(ThemePageTest, EveryNameFitsTheTreeAndItsTooltipHoldsItWhole) {
    CTelmplateSel& page = NewAlbumOnThemePage();
    QTreeWidget& tree = page.tree();
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.decorationSize = tree.iconSize();
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const int depth = item->parent() ? 2 : 1;
        const QModelIndex index = tree.indexFromItem(item);
        const int needed = tree.itemDelegate()->sizeHint(option, index).width() + depth * tree.indentation();
        EXPECT_LE(needed, tree.viewport()->width()) << item->text(0).toStdString();
        EXPECT_EQ(item->toolTip(0), item->text(0));
    }
}

TEST_F(ThemePageTest, NextNeedsATemplateAndStoresTheChoice) {
    CTelmplateSel& page = NewAlbumOnThemePage();
    page.tree().setCurrentItem(Root(page, "HTML"));
    PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kThemePage);
    EXPECT_EQ(prompt.asked.back(), wizard::LoadString(wizard::text::kSelectTheme));

    page.tree().setCurrentItem(Template(page, "Advanced", "Lightbox"));
    PressNext();
    EXPECT_NE(sheet->GetActiveIndex(), wizard::kThemePage);
    EXPECT_EQ(program->album().PluginIndex, PluginIndex("Advanced"));
    EXPECT_TRUE(program->album().Modified);
}

TEST_F(ThemePageTest, ClickingTheRootAndTheSameThemeAgainKeepsTheParameters) {
    CTelmplateSel& page = NewAlbumOnThemePage();
    page.tree().setCurrentItem(Template(page, "HTML", "Folio"));
    PressNext();
    CQuiveraImpl& album = program->album();
    ASSERT_TRUE(album.GetTemplateParams(nullptr) == QV_OK);
    ASSERT_FALSE(album.ParamCache.empty());
    album.ParamCache[1].Values.PushBack(QVParamValueInfo{QV_VALUE_INPUTED, 0, "Provence", {}});
    album.Modified = false;
    sheet->SetActivePage(wizard::kThemePage);
    EXPECT_EQ(page.tree().currentItem(), Template(page, "HTML", "Folio")) << "the album's choice is shown again";
    page.tree().setCurrentItem(Root(page, "HTML"));
    page.tree().setCurrentItem(Template(page, "HTML", "Folio"));
    PressNext();
    ASSERT_GT(album.ParamCache.size(), 1);
    EXPECT_EQ(album.ParamCache[1].Values[album.ParamCache[1].Values.size() - 1].String.str(), "Provence");
    EXPECT_FALSE(album.Modified);

    sheet->SetActivePage(wizard::kThemePage);
    page.tree().setCurrentItem(Template(page, "Advanced", "Postcard"));
    PressNext();
    EXPECT_EQ(album.TemplateId, sheet->themePage().tree().currentItem()->data(0, Qt::UserRole + 1).toInt());
    for (const QVParamInfo& param : album.ParamCache)
        for (const QVParamValueInfo& value : param.Values)
            EXPECT_NE(value.String.str(), "Provence") << "another theme starts from its own parameters";
    EXPECT_TRUE(album.Modified);
}

TEST_F(ThemePageTest, BackAndTheDownloadButtonReturnANewAlbumToTheStartPage) {
    CTelmplateSel& page = NewAlbumOnThemePage();
    PressBack();
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kStartPage);
    PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), wizard::kThemePage);
    QTest::mouseClick(&page.downloadButton(), Qt::LeftButton);
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{CTelmplateSel::kThemesPage});
    EXPECT_EQ(sheet->GetActiveIndex(), wizard::kStartPage);
}

}  // namespace
}  // namespace qv::ui
