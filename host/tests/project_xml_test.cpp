#include "project_xml.h"

#include <gtest/gtest.h>

#include "qv_types.h"
#include "xml_document.h"

namespace {

using qv::ProjectDocument;
using qv::ProjectSetting;
using qv::ProjectValue;

std::string Printed(const ProjectDocument& project) {
    TiXmlDocument document;
    qv::BuildProjectXml(project, &document);
    std::string text;
    document.StreamOut(&text);
    return text;
}

ProjectDocument SmallProject() {
    ProjectDocument project;
    project.ThumbnailFile = "/p/Trip.qvp.jpg";
    project.Pictures = {{"Lake", "/photos/lake.jpg", "../photos/lake.jpg", "At the lake", ""}};
    project.AlbumName = "Trip";
    project.AlbumPath = "/albums/trip";
    project.ParameterCount = 4;
    ProjectSetting title{QV_EDIT, 0, "Title", "Title", "", ProjectValue{"Lake trip", 0, std::nullopt}};
    project.Settings = {title};
    project.PluginFile = "/plugins/probe.so";
    project.PluginId = "Probe";
    project.PluginVersion = 160;
    project.PluginPosition = 0;
    project.TemplateId = 11;
    project.TemplateName = "Probe Two";
    return project;
}

TEST(ProjectXml, WritesElementsAndAttributesInTheirOrder) {
    EXPECT_EQ(Printed(SmallProject()),
              "<project Version=\"1.0\" ImageData=\"false\" TemplateData=\"false\">\n"
              "    <thumbnail File=\"/p/Trip.qvp.jpg\" />\n"
              "    <images Quantity=\"1\">\n"
              "        <image ImageName=\"Lake\" Path=\"/photos/lake.jpg\" RelativePath=\"../photos/lake.jpg\" "
              "Description=\"At the lake\" Album=\"\" />\n"
              "    </images>\n"
              "    <qvsettings AlbumName=\"Trip\" AlbumPath=\"/albums/trip\" Favorite=\"\" Quantity=\"4\">\n"
              "        <param Type=\"2\" Id=\"0\" InternalName=\"Title\" FriendlyName=\"Title\" Description=\"\">\n"
              "            <value String=\"Lake trip\" Number=\"0\" />\n"
              "        </param>\n"
              "    </qvsettings>\n"
              "    <qvplugin File=\"/plugins/probe.so\" Name=\"Probe\" Version=\"160\" Id=\"0\">\n"
              "        <template Id=\"11\" Name=\"Probe Two\" />\n"
              "    </qvplugin>\n"
              "</project>\n");
}

TEST(ProjectXml, ReadsBackWhatItWrote) {
    ProjectDocument project = SmallProject();
    project.ThumbnailFile.reset();
    project.Pictures.push_back({"Tom & \"Jerry\" <2>", "/photos/it's.png", "", "line one\nline two", "day2"});
    project.Favorite = "Trip's 'best'";
    QVFontBlock font;
    font.rgbColors = 0x00FF8000;
    font.iPointSize = 140;
    font.Flags = 0x01000041;
    font.lfHeight = -19;
    font.lfWeight = 700;
    font.lfUnderline = 1;
    font.lfQuality = 5;
    font.lfFaceName = "DejaVu Sans";
    project.Settings.push_back({QV_FONT, 3, "Caption", "Caption font", "", ProjectValue{"", std::nullopt, qv::FontToAttributes(font)}});
    project.Settings.push_back({QV_COLOR, 4, "Back", "Background", "the page's colour", ProjectValue{"", 0xFF00, std::nullopt}});
    project.TemplateName.reset();

    ProjectDocument read;
    ASSERT_TRUE(qv::ParseProjectXml(Printed(project), &read));
    EXPECT_EQ(read, project);

    QVFontBlock restored;
    qv::ApplyFontAttributes(*read.Settings[1].Value->Font, restored);
    EXPECT_EQ(restored.rgbColors, font.rgbColors);
    EXPECT_EQ(restored.Flags, font.Flags);
    EXPECT_EQ(restored.lfHeight, font.lfHeight);
    EXPECT_EQ(restored.lfUnderline, font.lfUnderline);
    EXPECT_EQ(restored.lfQuality, font.lfQuality);
    EXPECT_EQ(restored.lfFaceName, font.lfFaceName);
}

TEST(ProjectXml, NamesAreReadInAnyCase) {
    const char* text =
        "<PROJECT><Images><IMAGE imagename=\"A\" PATH=\"/a.jpg\"/><other Path=\"/b.jpg\"/></Images>"
        "<QvSettings albumname=\"N\"><PARAM INTERNALNAME=\"Title\"><VALUE string=\"x\" NUMBER=\"16\"/></PARAM>"
        "<Anything InternalName=\"Bare\"/></QvSettings>"
        "<QVPLUGIN NAME=\"probe\"><TEMPLATE name=\"Probe One\"/></QVPLUGIN></PROJECT>";
    ProjectDocument project;
    ASSERT_TRUE(qv::ParseProjectXml(text, &project));
    ASSERT_EQ(project.Pictures.size(), 2u);
    EXPECT_EQ(project.Pictures[0].Name, "A");
    EXPECT_EQ(project.Pictures[1].Path, "/b.jpg");
    EXPECT_EQ(project.AlbumName, "N");
    ASSERT_EQ(project.Settings.size(), 2u);
    EXPECT_EQ(project.Settings[0].Value->String, "x");
    EXPECT_EQ(project.Settings[0].Value->Number, 16);
    EXPECT_FALSE(project.Settings[1].Value);
    EXPECT_EQ(project.PluginId, "probe");
    EXPECT_EQ(project.TemplateName, "Probe One");
    EXPECT_EQ(project.TemplateId, -1);
}

TEST(ProjectXml, EveryPartMustBeThere) {
    const char* cases[] = {
        "<project><images/><qvplugin><template/></qvplugin></project>",
        "<project><images/><qvsettings/><qvplugin/></project>",
        "<project><qvsettings/><qvplugin><template/></qvplugin></project>",
        "<album><images/><qvsettings/><qvplugin><template/></qvplugin></album>",
        "<project><images/><qvsettings/><qvplugin><template/></qvplugin>",
        "",
    };
    for (const char* text : cases) {
        ProjectDocument project;
        EXPECT_FALSE(qv::ParseProjectXml(text, &project)) << text;
    }
    ProjectDocument project;
    EXPECT_TRUE(qv::ParseProjectXml("<project><images/><qvsettings/><qvplugin><template/></qvplugin></project>", &project));
}

TEST(ProjectXml, FontAttributesSetOnlyWhatIsThere) {
    QVFontBlock font;
    font.lfWeight = 400;
    font.lfHeight = -12;
    font.lfFaceName = "Arial";
    qv::ApplyFontAttributes({{"LFWEIGHT", "700"}, {"lfHeight", "big"}, {"lfItalic", "257"},
                             {"lfFaceName", std::string(31, 'x')}},
                            font);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfHeight, -12) << "not a number";
    EXPECT_EQ(font.lfItalic, 1) << "a byte field keeps the low byte";
    EXPECT_EQ(font.lfFaceName, "Arial") << "longer than 30 characters";
    qv::ApplyFontAttributes({{"lfFaceName", std::string(30, 'y')}}, font);
    EXPECT_EQ(font.lfFaceName, std::string(30, 'y'));
}

}  // namespace
