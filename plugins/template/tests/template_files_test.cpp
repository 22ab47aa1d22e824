// Copying the template's other files and the file parameters' files into the album.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "recording_host.h"
#include "template_files.h"
#include "test_support.h"

namespace {

using qv::tmpl::CopyTemplateFiles;
using qv::tmpl::TemplatePage;

class TemplateFiles : public ::testing::Test {
protected:
    TemplateFiles() {
        TemplatePage index;
        index.Path = "index.htm";
        TemplatePage detail;
        detail.Path = "pages\\Detail.htm";
        skipList = qv::tmpl::TemplateSkipList(folder + "info.td", {index, detail});
        for (const char* file : {"info.td", "preview.jpg", "INDEX.htm", "pages/Detail.htm", "pages/notes.txt",
                                 "style.css", "img/bg.gif", "theme.thm", "old.thm.bak"})
            qvtest::WriteFile(folder + file, std::string("content of ") + file);
        std::filesystem::create_symlink("/etc/hostname", folder + "host.txt");
        std::filesystem::create_directory_symlink(temp / "outside", folder + "linked");
        qvtest::WriteFile(temp / "outside/secret.txt", "secret");
        qvtest::WriteFile(temp / "logo.png", "logo");
    }

    // Copies with the parameters given; the log's event lines, sorted.
    std::vector<std::string> Copy(const qv_vector<QVParamInfo>& params, bool* copied, const std::string& from = "",
                                  const qv::tmpl::FolderLister& list = qv::tmpl::ListFolder) {
        const std::string logPath = temp / "copy.log";
        qv::tmpl::CGenerationLog log;
        EXPECT_TRUE(log.OpenAt(logPath, folder, std::time(nullptr)));
        *copied = CopyTemplateFiles(from.empty() ? folder : from, skipList, params, host, log, list);
        log.Close();
        std::vector<std::string> lines;
        std::istringstream text(qvtest::ReadFile(logPath));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        lines.erase(lines.begin(), lines.begin() + 9);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // A file parameter: the file, then its name in the album.
    static QVParamInfo FileParam(const std::string& file, const std::string& name) {
        QVParamInfo param = qvtest::Param("file", QV_FILE, QV_VALUE_DEFAULT, 0, file.c_str());
        param.Values.PushBack(qvtest::Param("", QV_FILE, QV_VALUE_INPUTED, 0, name.c_str()).Values[0]);
        param.Values.PushBack(qvtest::Param("", QV_FILE, QV_VALUE_ENUM, 0, "All files (*.*)|*.*||").Values[0]);
        return param;
    }

    std::string Album() const { return temp / "album"; }

    qvtest::TempFolder temp;
    std::string folder = temp / "template/";
    std::vector<std::string> skipList;
    qvtest::RecordingHost host{temp / "album"};
};

TEST_F(TemplateFiles, TheTemplatesOwnFilesAndTheFileParametersGoIntoTheAlbum) {
    qv_vector<QVParamInfo> params;
    params.PushBack(FileParam(temp / "logo.png", "images/logo.png"));
    params.PushBack(qvtest::Param("title", QV_EDIT, QV_VALUE_DEFAULT, 0, "not a file"));
    params.PushBack(FileParam(temp / "logo.png", "../logo.png"));
    params.PushBack(FileParam(temp / "logo.png", ""));
    params.PushBack(FileParam("", "images/none.png"));
    bool copied = false;
    const std::vector<std::string> log = Copy(params, &copied);
    EXPECT_TRUE(copied);
    EXPECT_EQ(qvtest::ListTree(Album()), (std::vector<std::string>{"images/", "images/logo.png", "img/", "img/bg.gif",
                                                                    "pages/", "pages/notes.txt", "style.css"}))
        << "theme packages, links, pages, the description and the preview stay behind";
    EXPECT_EQ(qvtest::ReadFile(Album() + "/img/bg.gif"), "content of img/bg.gif");
    EXPECT_EQ(qvtest::ReadFile(Album() + "/images/logo.png"), "logo");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Failed to copy QV_FILE: " + temp / "logo.png" + " -> ../logo.png",
                       "File copied OK: " + folder + "img/bg.gif -> " + Album() + "/img/bg.gif",
                       "File copied OK: " + folder + "pages/notes.txt -> " + Album() + "/pages/notes.txt",
                       "File copied OK: " + folder + "style.css -> " + Album() + "/style.css",
                       "QV_FILE copied OK: " + temp / "logo.png" + " -> " + Album() + "/images/logo.png",
                   }));
}

TEST_F(TemplateFiles, ATemplateFolderThatCannotBeListedCopiesNothing) {
    qv_vector<QVParamInfo> params;
    params.PushBack(FileParam(temp / "logo.png", "logo.png"));
    bool copied = true;
    EXPECT_TRUE(Copy(params, &copied, temp / "no such template/").empty());
    EXPECT_FALSE(copied);
    EXPECT_FALSE(qvtest::Exists(Album()));
}

TEST_F(TemplateFiles, ASubFolderThatCannotBeListedStopsTheCopyAndTheFileParameters) {
    qv_vector<QVParamInfo> params;
    params.PushBack(FileParam(temp / "logo.png", "logo.png"));
    bool copied = true;
    const std::string unreadable = folder + "img";
    auto list = [&](const std::string& listed, std::vector<qv::tmpl::FolderEntry>& entries) {
        return listed != unreadable && qv::tmpl::ListFolder(listed, entries);
    };
    Copy(params, &copied, "", list);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(qvtest::Exists(Album() + "/img/bg.gif"));
    EXPECT_FALSE(qvtest::Exists(Album() + "/logo.png")) << "no file parameter after a stopped copy";
}

}  // namespace
