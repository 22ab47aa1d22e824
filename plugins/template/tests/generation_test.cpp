// The generation run as a whole: pages written in their passes, the built-in parameters, and
// what the real plug-in module answers and tells the user for each way a run can end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generation_fixture.h"
#include "paths.h"
#include "plugin_exception.h"
#include "result_codes.h"

namespace {

using tmpltest::GenerationFixture;
using tmpltest::TemplateSpec;

class GenerationRun : public GenerationFixture {
protected:
    // Runs an installed template in this process.
    void Run(int id) {
        qv::tmpl::CTemplateInstaller installer(qv::tmpl::kWebloom, true);
        qv::tmpl::GenerationContext context(id, installer, &host);
        EXPECT_TRUE(context.RunGeneration());
    }

    std::string Album(const std::string& name) { return qvtest::ReadFile(AlbumFolder() + "/" + name); }
};

TEST_F(GenerationRun, EveryPassOfEveryPageIsWrittenUnderItsNumberedName) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) AddPicture(name, name);
    TemplateSpec spec;
    spec.Pages = {{"gallery.htm", "<p>#NAME0# #NAME1#</p>"},
                  {"notes.htm", "<p>#NUMIMAGES# pictures</p>"},
                  {"pages/detail.htm", "<p>#NAME0#</p>"}};
    spec.Extensions = {{"gallery.htm", "html"}, {"notes.htm", "php"}};
    Run(InstallTemplate(spec));

    EXPECT_EQ(qvtest::ListTree(AlbumFolder()),
              (std::vector<std::string>{"detail0.htm", "detail1.htm", "detail2.htm", "gallery0.html", "gallery1.html",
                                        "notes0.php", "notes1.php", "notes2.php"}));
    EXPECT_EQ(Album("gallery0.html"), "<!-- saved from url=(0013)about:internet -->\n<p>a.jpg b.jpg</p>\n");
    // The last pass shows the last picture again where the album has no more.
    EXPECT_EQ(Album("gallery1.html"), "<!-- saved from url=(0013)about:internet -->\n<p>c.jpg c.jpg</p>\n");
    EXPECT_EQ(Album("notes2.php"), "<p>3 pictures</p>\n");
    EXPECT_EQ(Album("detail2.htm"), "<!-- saved from url=(0013)about:internet -->\n<p>c.jpg</p>\n");
}

TEST_F(GenerationRun, AnAlbumWithoutPicturesGetsNoPages) {
    Run(InstallTemplate(TemplateSpec{}));
    EXPECT_FALSE(qvtest::Exists(AlbumFolder()));
}

TEST_F(GenerationRun, TheBuiltInParametersSetTheGraphicProcessorAndHaveKeys) {
    AddPicture("a.jpg", "a");
    struct Case {
        int Quality;
        const char* Method;
        std::vector<int> Qualities;
        std::vector<int> Modes;
    };
    const Case cases[] = {
        {85, "Bicubic", {85}, {7}},
        {1, "Bilinear", {1}, {6}},
        {0, "Nearest Neighbor", {}, {5}},
        {101, "Bicubic", {}, {7}},
    };
    TemplateSpec spec;
    spec.Pages = {{"index.htm", "<p>#JPEGQUALITY#|#NUMIMAGES#|#TEMPLATE_PATH#</p>"}};
    const int id = InstallTemplate(spec);
    for (const Case& c : cases) {
        host.SetTemplateParams({}, c.Quality, c.Method);
        host.processor.qualities.clear();
        host.processor.modes.clear();
        Run(id);
        EXPECT_EQ(host.processor.qualities, c.Qualities) << c.Quality;
        EXPECT_EQ(host.processor.modes, c.Modes) << c.Method;
        EXPECT_EQ(Album("index0.htm"), "<!-- saved from url=(0013)about:internet -->\n<p>" + std::to_string(c.Quality) +
                                           "|1|" + TemplateFolder() + "</p>\n");
    }
}

// The real module's answers, with the host of these tests.
class GenerateThroughThePlugin : public GenerationFixture {
protected:
    int Generate(int templateId) {
        IAlbumTemplateManager* manager = nullptr;
        EXPECT_EQ(webloom_.CreateTemplateManager(&manager), QV_OK);
        int result = manager->Generate(templateId, &host);
        manager->Release();
        return result;
    }

    tmpltest::LoadedPlugin webloom_{tmpltest::WebloomPath()};
};

TEST_F(GenerateThroughThePlugin, TheAnswerTellsTheHostWhetherAnAlbumWasMade) {
    AddPicture("a.jpg", "a");
    AddPicture("b.jpg", "b");
    struct Case {
        const char* What;
        TemplateSpec Spec;
        std::string BrokenAfterInstall;  // a page spoilt once the template was installed
        int CancelAt;
        int Result;
        std::vector<std::string> Told;
        std::vector<std::string> Written;
    };
    TemplateSpec good;
    good.Pages = {{"index.htm", "<p>#IMG0#</p>"}};
    TemplateSpec broken = good;
    broken.Pages["zbroken.htm"] = "<html/>";
    TemplateSpec pageless;
    pageless.Pages.clear();
    TemplateSpec unwritable = good;
    unwritable.Extensions = {{"index.htm", "htm/../../elsewhere"}};
    const std::string folder = TemplateFolder();
    const Case cases[] = {
        {"generated", good, "", 0, QV_OK, {}, {"index0.htm", "index1.htm", "src/", "src/0.jpg", "src/1.jpg"}},
        {"cancelled", good, "", 2, QV_FAILED, {}, {"index0.htm", "src/", "src/0.jpg"}},
        {"unparsable page",
         broken,
         "zbroken.htm",
         0,
         QV_E_TEMPLATE_INVALID,
         {"Template parser error.\n\nFile: " + folder + "zbroken.htm\nRow: 3\nColumn: 3\n\nError reading end tag.",
          "Error while parsing template"},
         {"index0.htm", "index1.htm", "src/", "src/0.jpg", "src/1.jpg"}},
        {"no pages", pageless, "", 0, QV_E_TEMPLATE_INVALID, {"Template is not properly installed\n" + folder}, {}},
        {"unwritable page", unwritable, "", 0, QV_E_WRITE_FILE, {"Error while calling COM methods\nPage \"index.htm\" cannot be written as \"index0.htm/../../elsewhere\": the name leaves the album folder."}, {"src/", "src/0.jpg"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(AlbumFolder());
        prompt.asked.clear();
        host.cancelAtProgress = c.CancelAt;
        host.progress.clear();
        TemplateSpec spec = c.Spec;
        spec.Name = c.What;
        int id = InstallTemplate(spec);
        if (!c.BrokenAfterInstall.empty()) {
            qvtest::WriteFile(folder + c.BrokenAfterInstall, "<html>\n  <p>\n  </b>\n</html>");
        }
        EXPECT_EQ(Generate(id), c.Result) << c.What;
        EXPECT_EQ(prompt.asked, c.Told) << c.What;
        EXPECT_EQ(qvtest::Exists(AlbumFolder()) ? qvtest::ListTree(AlbumFolder()) : std::vector<std::string>{}, c.Written)
            << c.What;
    }
}

TEST_F(GenerateThroughThePlugin, WithoutATemplateOrAHostNothingHappens) {
    AddPicture("a.jpg", "a");
    TemplateSpec spec;
    int id = InstallTemplate(spec);
    IAlbumTemplateManager* manager = nullptr;
    ASSERT_EQ(webloom_.CreateTemplateManager(&manager), QV_OK);
    EXPECT_EQ(manager->Generate(-1, &host), QV_E_INVALID_PARAMETER);
    EXPECT_EQ(manager->Generate(id, nullptr), QV_E_INVALID_PARAMETER);
    manager->Release();
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_FALSE(qvtest::Exists(AlbumFolder()));
    // An ID that names no installed template reads as a template without pages.
    EXPECT_EQ(Generate(id + 1), QV_E_TEMPLATE_INVALID);
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"Template is not properly installed"});
}

}  // namespace
