// The five runs of a script, with a recording host: logs, results, globals and starting programs.
#include "script_host.h"

#include <gtest/gtest.h>

#include "paths.h"
#include "recording_host.h"
#include "script_run.h"
#include "tessary_test_support.h"

namespace {

using qvtest::ShellOpenRecorder;
using qvtest::RecordingHost;
using tessary_test::FileText;

class ScriptHostTest : public ::testing::Test {
protected:
    std::string Script(const std::string& source, const std::string& name = "album.lua") {
        return tessary_test::WriteScript(templates, name, source);
    }
    static std::string LogOf(const std::string& script) { return FileText(tessary::ScriptLogPath(script)); }
    static std::string At(const std::string& script, int line) {
        return script + "(" + std::to_string(line) + "):\t";
    }
    // Runs GenerateAlbum of a script that sets `result` and answers result's text.
    std::string Generated(const std::string& body) {
        std::string script = Script("function GenerateAlbum() LoadBase() LoadTables() " + body +
                                    " LoadIO() local f = io.open('" + (album / "result") + "', 'w') "
                                    "f:write(tostring(result)) f:close() end");
        EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0) << LogOf(script);
        return FileText(album / "result");
    }

    ShellOpenRecorder shell;
    qvtest::TempFolder templates;
    qvtest::TempFolder album;
    RecordingHost host{album.path()};
};

TEST_F(ScriptHostTest, CleanGenerationLeavesNoLog) {
    std::string script = Script("function GenerateAlbum() x = 1 end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(LogOf(script), "(missing)");
    EXPECT_TRUE(shell.Opened().empty());
}

TEST_F(ScriptHostTest, GenerationWarningsAreShown) {
    std::string script = Script("function GenerateAlbum()\n  StrToInt()\nend");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(LogOf(script), At(script, 2) + "error: 'StrToInt' : function does not take 0 parameters\n"
                             "errors in file " + script);
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{tessary::ScriptLogPath(script)});
}

TEST_F(ScriptHostTest, FailedGenerationIsShownAndAnswersFailure) {
    struct Case {
        const char* source;
        std::string message;
    };
    std::string path = templates / "album.lua";
    const Case cases[] = {
        {"x = = 1", path + ":1: unexpected symbol near '='\n"},
        {"LoadBase()\nfunction GenerateAlbum()\n  error('boom')\nend", path + ":3: boom\n"},
        {"x = 1", "attempt to call a nil value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string script = Script(c.source);
        EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), -1);
        EXPECT_EQ(LogOf(script), c.message + "errors in file " + script);
    }
    EXPECT_EQ(shell.Opened().size(), 3u);
}

TEST_F(ScriptHostTest, CancellingAnswersFailure) {
    host.cancelAtProgress = 3;
    std::string script = Script("function GenerateAlbum() while not CheckAbort(10, 'working') do end end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), -1);
    EXPECT_EQ(host.progress, (std::vector<std::string>{"10 working", "10 working", "10 working"}));
    EXPECT_EQ(LogOf(script), "(missing)");
}

TEST_F(ScriptHostTest, ProgressKeepsItsLastValuesAcrossCallsAndRuns) {
    std::string script = Script("function GenerateAlbum() CheckAbort(50, 'Half') CheckAbort() CheckAbort('a', 1, 'b', 2) end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    std::string next = Script("function GenerateAlbum() CheckAbort({}) end", "next.lua");
    EXPECT_EQ(tessary::RunGenerateAlbum(next, &host), 0);
    EXPECT_EQ(host.progress, (std::vector<std::string>{"50 Half", "50 Half", "1 a", "1 a"}));
}

TEST_F(ScriptHostTest, AlbumGlobalsComputeAsAlbumScriptsExpect) {
    host.AddPicture("one");
    host.AddPicture("two");
    struct Case {
        const char* expression;
        const char* result;
    };
    const Case cases[] = {
        {"Abs(-1)", "4294967295"},
        {"Abs(2.7)", "2"},
        {"Abs(-2.7)", "4294967294"},
        {"div(-7, 2, 1)", "-3"},
        {"div(-7, 2, 0)", "-1"},
        {"div(7.9, 2, 0.5)", "1"},
        {"div(-2147483648, -1, 1)", "2147483648"},
        {"div(-2147483648, -1, 0)", "0"},
        {"div(1e300, 3, 1)", "715827882"},
        {"StrToInt('42abc')", "42"},
        {"StrToInt(' -7')", "-7"},
        {"StrToInt(12.9)", "12"},
        {"StrToInt({})", "0"},
        {"StrToInt('99999999999')", "2147483647"},
        {"GetImgCount()", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Generated(std::string("result = ") + c.expression), c.result);
    }
}

TEST_F(ScriptHostTest, AlbumGlobalChecksStopTheCall) {
    std::string script = Script("function GenerateAlbum()\n"
                                "  a = Abs('x') b = div(1, 0, 1) c = div(1, 2) d = StrToInt('5', 6)\n"
                                "  LoadIO() io.stderr:write(tostring(a), tostring(b), tostring(c), d, '\\n')\n"
                                "end\n"
                                "LoadBase()");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(LogOf(script), At(script, 2) + "error: 'Abs' : cannot convert parameter 1 from 'string' to 'number'\n" +
                                 At(script, 2) + "error: 'div' : division by zero\n" + At(script, 2) +
                                 "error: 'div' : function does not take 2 parameters\n" + At(script, 2) +
                                 "error: 'StrToInt' : function does not take 2 parameters\n"
                                 "nilnilnil5\nerrors in file " + script);
}

TEST_F(ScriptHostTest, GlobalsReportTheCountTheyWereGiven) {
    struct Case {
        const char* call;
        const char* name;
        int passed;
    };
    const Case cases[] = {
        {"GetImgCount(1)", "GetImgCount", 1}, {"Abs()", "Abs", 0},
        {"CopyDir('a')", "CopyDir", 1},       {"CopyFile()", "CopyFile", 0},
        {"CopyFileFull('a', 'b', 'c')", "CopyFileFull", 3},
        {"div(1)", "div", 1},                 {"StrToInt()", "StrToInt", 0},
        {"LoadCustom()", "LoadCustom", 0},   {"LaunchApp()", "LaunchApp", 0},
        {"LaunchEml(1, 2)", "LaunchEml", 2},
    };
    std::string body, expected;
    int line = 1;
    for (const Case& c : cases) {
        body += std::string("\n  ") + c.call;
        expected += At(templates / "album.lua", ++line) + "error: '" + c.name + "' : function does not take " +
                    std::to_string(c.passed) + " parameters\n";
    }
    std::string script = Script("function GenerateAlbum()" + body + "\nend");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(LogOf(script), expected + "errors in file " + script);
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{tessary::ScriptLogPath(script)});
}

TEST_F(ScriptHostTest, CopyGlobalsWriteOnlyInsideTheAlbum) {
    qvtest::WriteFile(templates / "static/style.css", "css");
    qvtest::WriteFile(templates / "static/img/bg.png", "png");
    qvtest::WriteFile(templates / "notes.txt", "notes");
    qvtest::WriteFile(album / "copy.txt", "old");
    qv::CreateFolders(album / "sub");
    std::string script = Script("function GenerateAlbum()\n"
                                "  CopyDir('static', 'static') CopyDir('static\\\\img', '')\n"
                                "  CopyFile('notes.txt', 'copy.txt') CopyFileFull('" + (templates / "notes.txt") + "', 'sub\\\\full.txt')\n"
                                "  CopyFile('notes.txt', '../outside.txt') CopyDir('static', '/tmp')\n"
                                "end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(qvtest::ListTree(album.path()),
              (std::vector<std::string>{"bg.png", "copy.txt", "static/", "static/img/", "static/img/bg.png",
                                        "static/style.css", "sub/", "sub/full.txt"}));
    EXPECT_EQ(FileText(album / "copy.txt"), "notes");
    EXPECT_EQ(FileText(album / "sub/full.txt"), "notes");
    EXPECT_FALSE(qvtest::Exists(qv::ParentFolder(album.path()) + "/outside.txt"));
    EXPECT_EQ(LogOf(script), At(script, 4) + "error: 'CopyFile' : the name '../outside.txt' leads outside the album\n" +
                                 At(script, 4) + "error: 'CopyDir' : the name '/tmp' leads outside the album\n"
                                 "errors in file " + script);
}

TEST_F(ScriptHostTest, CopyDirRefusesToCopyAFolderIntoItself) {
    RecordingHost inside(templates / "album");
    qvtest::WriteFile(templates / "page.html", "page");
    std::string script = Script("function GenerateAlbum() CopyDir('', 'copy') end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &inside), 0);
    EXPECT_EQ(LogOf(script), At(script, 1) + "error: 'CopyDir' : cannot copy a folder into itself\n"
                                             "errors in file " + script);
    EXPECT_FALSE(qvtest::Exists(templates / "album/copy"));
}

TEST_F(ScriptHostTest, HostParametersBecomeGlobals) {
    host.AddParam("Count", QV_INT, -5);
    host.AddParam("Slide", QV_SLIDER, 30);
    host.AddParam("Back", QV_COLOR, static_cast<int>(0x80FF0000u));
    host.AddParam("Title", QV_EDIT, 0, "My album");
    host.AddParam("Picture", QV_IMAGE, 0, "logo.png");
    host.AddParam("Show", QV_BOOL, 1);
    host.AddParam("Line", QV_SEPARATOR, 3);
    host.AddParam("NoValue", QV_INT, 9, "", QV_VALUE_MIN);
    host.AddParam("div", QV_EDIT, 0, "replaced");
    QVParamInfo chosen;
    chosen.InternalName = "Chosen";
    chosen.Type = QV_INT;
    for (auto [kind, number] : {std::pair{QV_VALUE_DEFAULT, 1}, {QV_VALUE_INPUTED, 2}, {QV_VALUE_INPUTED, 3}}) {
        QVParamValueInfo value;
        value.Kind = kind;
        value.Number = number;
        chosen.Values.PushBack(value);
    }
    host.params.PushBack(chosen);
    QVParamInfo fallback;
    fallback.InternalName = "Fallback";
    fallback.Type = QV_INT;
    for (int number : {4, 5}) {
        QVParamValueInfo value;
        value.Number = number;
        fallback.Values.PushBack(value);
    }
    host.params.PushBack(fallback);
    EXPECT_EQ(Generated("result = table.concat({Count, Slide, Back, Title, Picture, tostring(Show), tostring(Line), "
                        "tostring(NoValue), div, Chosen, Fallback}, '|')"),
              "-5|30|2164195328|My album|logo.png|true|nil|nil|replaced|2|5");
}

TEST_F(ScriptHostTest, BuiltInParametersSetQualityAndInterpolation) {
    struct Case {
        const char* mode;
        int interpolation;
    };
    const Case cases[] = {{"Nearest Neighbor", 5}, {"Bilinear", 3}, {"Bicubic", 7}, {"Unknown", 7}};
    for (const Case& c : cases) {
        RecordingHost settings(album.path());
        settings.AddParam("JPEGQuality", QV_INT_RANGE, 85);
        settings.AddParam("InterpolationMode", QV_COMBOBOX, 0, c.mode);
        EXPECT_EQ(tessary::RunGenerateAlbum(Script("function GenerateAlbum() end"), &settings), 0);
        tessary::ScriptRun next;
        tessary::TakeCarriedValues(next);
        EXPECT_EQ(next.JpegQuality, 85) << c.mode;
        EXPECT_EQ(next.Interpolation, c.interpolation) << c.mode;
    }
}

TEST_F(ScriptHostTest, DescriptionRunReadsNameAndDescription) {
    struct Case {
        const char* source;
        tessary::TemplateDescription::Outcome outcome;
        const char* name;
        const char* description;
        std::string log;
    };
    std::string path = templates / "album.lua";
    const Case cases[] = {
        {"function GetTemplateDescription() return 'Blue', 'A blue album' end", tessary::TemplateDescription::Described,
         "Blue", "A blue album", ""},
        {"function GetTemplateDescription() return 'Only name' end", tessary::TemplateDescription::Described, "Only name",
         "", ""},
        {"function GetTemplateDescription() return 12, {} end", tessary::TemplateDescription::Described, "12", "", ""},
        {"x = 1", tessary::TemplateDescription::NotDescribed, "", "",
         "attempt to call a nil value\nerrors in file " + path},
        {"Image(1)", tessary::TemplateDescription::NotLoaded, "", "",
         path + ":1: attempt to call global 'Image' (a nil value)\nerrors in file " + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string script = Script(c.source);
        tessary::TemplateDescription description = tessary::RunGetTemplateDescription(script);
        EXPECT_EQ(description.outcome, c.outcome);
        EXPECT_EQ(description.Name, c.name);
        EXPECT_EQ(description.Description, c.description);
        EXPECT_EQ(LogOf(script), c.log);
    }
    EXPECT_EQ(shell.Opened().size(), 2u);
}

TEST_F(ScriptHostTest, ParametersRunOffersTheConstantsAndClearsTheList) {
    qv_vector<QVParamInfo> params;
    params.PushBack(QVParamInfo());
    std::string script = Script("function SetTemplateParams() LoadIO()\n"
                                "  io.stderr:write(INT, COLOR, qv_string, FILE, DEFAULT, INPUTED, EXTENSION)\n"
                                "end");
    tessary::RunSetTemplateParams(script, &params);
    EXPECT_EQ(params.size(), 0);
    EXPECT_EQ(LogOf(script), "071113045");
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{tessary::ScriptLogPath(script)});
}

TEST_F(ScriptHostTest, ParametersRunLogs) {
    qv_vector<QVParamInfo> params;
    std::string clean = Script("function SetTemplateParams() end", "clean.lua");
    tessary::RunSetTemplateParams(clean, &params);
    EXPECT_EQ(LogOf(clean), "(missing)");

    // A failing SetTemplateParams, or none at all, adds nothing to the log by itself.
    std::string failing = Script("LoadBase()\nfunction SetTemplateParams()\n  error('no parameters')\nend", "failing.lua");
    tessary::RunSetTemplateParams(failing, &params);
    EXPECT_EQ(LogOf(failing), "(missing)");
    std::string without = Script("x = 1", "without.lua");
    for (int read = 0; read < 3; ++read) tessary::RunSetTemplateParams(without, &params);
    EXPECT_EQ(LogOf(without), "(missing)");
    std::string warned = Script("function SetTemplateParams() Param(1, 2) error('later') end", "warned.lua");
    tessary::RunSetTemplateParams(warned, &params);
    EXPECT_NE(LogOf(warned).find("'Param' : function does not take 2 parameters\n"), std::string::npos)
        << LogOf(warned);
    EXPECT_EQ(LogOf(warned).find("later"), std::string::npos);

    std::string broken = Script("x = = 1", "broken.lua");
    tessary::RunSetTemplateParams(broken, &params);
    EXPECT_EQ(LogOf(broken), broken + ":1: unexpected symbol near '='\n");
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{tessary::ScriptLogPath(warned)});
}

TEST_F(ScriptHostTest, StartPageRun) {
    std::string page = "unchanged";
    EXPECT_TRUE(tessary::RunGetUrlBase(Script("function GetUrlBase() return 'index.html' end"), &page));
    EXPECT_EQ(page, "index.html");
    EXPECT_TRUE(tessary::RunGetUrlBase(Script("function GetUrlBase() return {} end"), &page));
    EXPECT_EQ(page, "");
    page = "unchanged";
    qvtest::WriteFile(templates / "album.log", "kept");
    EXPECT_FALSE(tessary::RunGetUrlBase(Script("function GetUrlBase() error('x') end"), &page));
    EXPECT_EQ(page, "unchanged");
    EXPECT_EQ(FileText(templates / "album.log"), "kept");
}

TEST_F(ScriptHostTest, LaunchRunPassesTheAlbumFolder) {
    std::string script = Script("function LaunchAlbum(folder) LoadIO() local f = io.open(folder .. '/launched', 'w') "
                                "f:write(folder) f:close() end");
    tessary::RunLaunchAlbum(script, album.path());
    EXPECT_EQ(FileText(album / "launched"), album.path());
}

TEST_F(ScriptHostTest, LaunchAppOpensInTheFilesFolder) {
    qvtest::WriteFile(album / "index.html", "page");
    std::string windowsPath = qv::ParentFolder(album.path()) + "\\" + qv::FileName(album.path()) + "\\index.html";
    std::string script = Script("function GenerateAlbum()\n"
                                "  LaunchApp('" + (album / "index.html") + "')\n"
                                "  LaunchApp([[" + windowsPath + "]])\n"
                                "  LaunchApp('http://example.invalid/')\n"
                                "  LaunchApp('a', 'b')\n"
                                "end");
    EXPECT_EQ(tessary::RunGenerateAlbum(script, &host), 0);
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{album / "index.html", album / "index.html",
                                                        "http://example.invalid/", tessary::ScriptLogPath(script)}));
    std::vector<std::string> folders = shell.Folders();
    ASSERT_EQ(folders.size(), 4u);
    char* real = realpath(album.path().c_str(), nullptr);
    EXPECT_EQ(folders[0], real);
    EXPECT_EQ(folders[1], real);
    free(real);
    EXPECT_EQ(LogOf(script), At(script, 5) + "error: 'LaunchApp' : function does not take 2 parameters\n"
                                             "errors in file " + script);
}

}  // namespace
