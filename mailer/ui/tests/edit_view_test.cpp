// The editing view with the real browser engine, offscreen: a page loaded from a folder of its
// own, each command run on it, and the page read back and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>

#include "edit_view.h"
#include "engine_commands.h"
#include "mail_test_support.h"
#include "test_support.h"

namespace {

using postrel::CCEditView;
namespace command = postrel::command;
namespace editor = postrel::editor;

// A page as an album writes it, with what the engine would rewrite if it saved it itself.
const std::string kPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<!-- Made by the album -->\r\n"
    "<HTML><HEAD><TITLE>Harbour</TITLE>\r\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n"
    "<STYLE>body { font-family: 'DejaVu Sans' }</STYLE></HEAD>\r\n"
    "<BODY BGCOLOR=#f4f1ea>\r\n"
    "<P id=first>First paragraph</P>\r\n"
    "<P id=second>Second words here</P>\r\n"
    "<TABLE id=grid border=0><TR><TD id=a>A</TD><TD id=b>B</TD></TR><TR><TD id=c>C</TD><TD id=d>D</TD></TR></TABLE>\r\n"
    "<IMG id=photo SRC=pictures/harbour.jpg WIDTH=120 HEIGHT=80>\r\n"
    "</BODY></HTML>\r\n";

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    return QTest::qWaitFor(condition, milliseconds);
}

class EditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::WriteFile(folder / "page.html", kPage);
        qvtest::WriteFile(folder / "pictures/harbour.jpg",
                          qvtest::ReadFile(postrel_test::FixtureFolder() + "/pictures/harbour.jpg"));
        Open(folder / "page.html");
    }

    void Open(const std::string& path) {
        view = std::make_unique<CCEditView>(prompt);
        view->resize(800, 600);
        view->show();
        view->OpenDocument(path);
        ASSERT_TRUE(WaitFor([&] { return view->IsReady(); })) << "the page did not become editable";
    }

    // Runs a script in the editor's world and answers its value.
    QVariant Run(const QString& script) {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    QString Text(const QString& script) { return Run(script).toString(); }

    // Selects the content of the element that the selector names, or puts the caret into it.
    void Select(const QString& selector, bool caret = false) {
        Run(QString("(() => { const range = document.createRange(); const at = document.querySelector('%1');"
                    "%2; const s = document.getSelection(); s.removeAllRanges(); s.addRange(range);"
                    "qvEditor.report(); })()")
                .arg(selector, caret ? "range.setStart(at.firstChild || at, 0); range.collapse(true)"
                                     : "at.tagName === 'IMG' ? range.selectNode(at) : range.selectNodeContents(at)"));
    }

    // Runs an application command once the component has it enabled.
    void Command(unsigned id) {
        int number = postrel::LookupEditCommand(id).command;
        ASSERT_TRUE(WaitFor([&] { return (view->QueryCommandStatus(number) & postrel::kCommandEnabled) != 0; }))
            << "command " << id << " stays disabled";
        view->commands().OnEditCommand(id);
    }

    bool Latched(int number) {
        return WaitFor([&] { return (view->QueryCommandStatus(number) & postrel::kCommandLatched) != 0; }, 3000);
    }

    std::string SavedPage(const std::string& path = "") {
        QSignalSpy saved(view.get(), &CCEditView::saved);
        view->SaveDocument(path);
        EXPECT_TRUE(saved.wait(10000));
        EXPECT_TRUE(saved.value(0).value(0).toBool());
        return qvtest::ReadFile(path.empty() ? view->CurrentFile() : path);
    }

    qvtest::TempFolder folder;
    qvtest::ScriptedPrompt prompt;
    std::unique_ptr<CCEditView> view;
};

TEST_F(EditViewTest, ThePageIsEditableWithItsPictureAndNoScriptOfItsOwnRuns) {
    EXPECT_EQ(Text("document.designMode"), "on");
    EXPECT_TRUE(WaitFor([&] { return Run("document.querySelector('#photo').naturalWidth").toInt() > 0; }));
    EXPECT_EQ(Text("document.querySelector('#first').textContent"), "First paragraph");
    EXPECT_EQ(view->CurrentFile(), folder / "page.html");
}

TEST_F(EditViewTest, EveryFormattingCommandChangesThePage) {
    struct Case {
        const char* selector;
        bool caret;
        std::vector<unsigned> commands;
        const char* check;
        const char* expected;
    };
    const Case cases[] = {
        {"#first", false, {command::kBold}, "#first').innerHTML", "<b>First paragraph</b>"},
        {"#first", false, {command::kItalic}, "#first').innerHTML", "<i>First paragraph</i>"},
        {"#first", false, {command::kUnderline}, "#first').innerHTML", "<u>First paragraph</u>"},
        {"#first", false, {command::kBold, command::kUndo}, "#first').innerHTML", "First paragraph"},
        {"#first", false, {command::kBold, command::kUndo, command::kRedo}, "#first').innerHTML", "<b>First paragraph</b>"},
        {"#second", false, {command::kAlignCenter}, "#second').style.textAlign", "center"},
        {"#second", false, {command::kAlignRight}, "#second').style.textAlign", "right"},
        {"#second", false, {command::kAlignRight, command::kAlignLeft}, "#second').style.textAlign", "left"},
        {"#second", false, {command::kNumberList}, "ol').outerHTML", "<ol><li>Second words here</li></ol>"},
        {"#second", false, {command::kBulletList}, "ul').outerHTML", "<ul><li>Second words here</li></ul>"},
        {"#second", false, {command::kIncreaseIndent}, "blockquote').textContent", "Second words here"},
        {"#second", false, {command::kIncreaseIndent, command::kDecreaseIndent}, "body').querySelectorAll('blockquote').length + ''", "0"},
        {"#first", false, {command::kDelete}, "#first').textContent", ""},
        {"#first", false, {command::kCut}, "#first').textContent", ""},
        {"#grid", false, {command::kInsertTable}, "#grid').rows.length + ''", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Open(folder / "page.html");
        Select(c.selector, c.caret);
        for (unsigned id : c.commands) Command(id);
        EXPECT_EQ(Text(QString("document.querySelector('") + c.check), c.expected);
    }
}

TEST_F(EditViewTest, TableCommandsWorkOnTheCellWithTheCaret) {
    struct Case {
        std::vector<unsigned> commands;
        const char* shape;  // the cells of each row, rows separated by '|'
    };
    const Case cases[] = {
        {{command::kInsertRow}, "A,B|,|C,D"},
        {{command::kInsertColumn}, "A,,B|C,,D"},
        {{command::kDeleteRows}, "C,D"},
        {{command::kDeleteColumns}, "B|D"},
        {{command::kMergeCells}, "AB|C,D"},
        {{command::kMergeCells, command::kSplitCell}, "AB,|C,D"},
        {{command::kInsertCell}, "A,,B|C,D"},
        {{command::kDeleteCells}, "B|C,D"},
    };
    const QString shape = "Array.from(document.querySelector('#grid').rows).map(r => Array.from(r.cells)"
                          ".map(c => c.textContent).join(',')).join('|')";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Open(folder / "page.html");
        Select("#a", true);
        for (unsigned id : c.commands) Command(id);
        EXPECT_EQ(Text(shape), c.shape);
    }
    Open(folder / "page.html");
    Select("#first", true);
    EXPECT_TRUE(WaitFor([&] { return !(view->QueryCommandStatus(editor::kInsertRow) & postrel::kCommandEnabled); }))
        << "outside a table the table commands are disabled";
    EXPECT_EQ(view->QueryCommandStatus(editor::kMergeCells), postrel::kCommandSupported);
}

TEST_F(EditViewTest, PositioningCommandsPlaceAndStackTheSelectedPicture) {
    Select("#photo");
    EXPECT_TRUE(WaitFor([&] { return (view->QueryCommandStatus(editor::kMakeAbsolute) & postrel::kCommandEnabled) != 0; }));
    EXPECT_FALSE(view->QueryCommandStatus(editor::kBringToFront) & postrel::kCommandEnabled);
    Command(command::kMakeAbsolute);
    EXPECT_EQ(Text("document.querySelector('#photo').style.position"), "absolute");
    EXPECT_TRUE(Latched(editor::kMakeAbsolute));
    struct Step {
        unsigned id;
        const char* zIndex;
    };
    const Step steps[] = {{command::kBringToFront, "1"},  {command::kBringForward, "2"}, {command::kSendBackward, "1"},
                          {command::kSendToBack, "-1"},   {command::kBringAboveText, "1"}, {command::kSendBelowText, "-1"}};
    for (const Step& step : steps) {
        Command(step.id);
        EXPECT_EQ(Text("document.querySelector('#photo').style.zIndex"), step.zIndex) << step.id;
    }
    Command(command::kLockElement);
    EXPECT_TRUE(Run("document.querySelector('#photo').hasAttribute('data-locked')").toBool());
    EXPECT_TRUE(Latched(editor::kLockElement));
    Command(command::kConstrain);
    EXPECT_TRUE(Latched(editor::kConstrain));
    for (unsigned withheld : {command::kNudgeElement, command::kSetAlignment}) view->commands().OnEditCommand(withheld);
    Command(command::kMakeAbsolute);
    EXPECT_EQ(Text("document.querySelector('#photo').getAttribute('style')"), "");
}

TEST_F(EditViewTest, StyleBoxesBlockFormatsAndColoursReachThePage) {
    postrel::EditViewCommands& commands = view->commands();
    Select("#first");
    ASSERT_TRUE(WaitFor([&] { return commands.IsEnabled(editor::kBlockFormat); }));
    std::vector<std::string> names = commands.StyleMenuNames();
    auto heading = std::find(names.begin(), names.end(), "Heading 1");
    ASSERT_NE(heading, names.end());
    commands.OnBlockFormat(command::kFirstBlockFormat + static_cast<unsigned>(heading - names.begin()));
    EXPECT_EQ(Text("document.querySelector('h1').textContent"), "First paragraph");
    EXPECT_TRUE(WaitFor([&] { return commands.CurrentStyleItem() == heading - names.begin(); }));

    Select("#second");
    ASSERT_TRUE(WaitFor([&] { return commands.IsEnabled(editor::kFontSize); }));
    commands.OnFontName("DejaVu Serif");
    commands.OnFontSize(3);
    commands.OnFontColor(command::kFirstFontColor + 9);
    EXPECT_EQ(Text("document.querySelector('#second').innerHTML"),
              "<font face=\"DejaVu Serif\" size=\"4\" color=\"#ff0000\">Second words here</font>");
    EXPECT_TRUE(WaitFor([&] { return commands.CurrentFontColorItem() == 9; }));
    EXPECT_TRUE(WaitFor([&] { return commands.UpdateStyleBar({"DejaVu Sans", "DejaVu Serif"}).sizeEntry == 3; }));
    EXPECT_EQ(commands.UpdateStyleBar({"DejaVu Sans", "DejaVu Serif"}).nameEntry, 1);

    commands.OnBackgroundColor(command::kFirstBackgroundColor + 15);
    EXPECT_EQ(Text("document.body.getAttribute('bgcolor')"), "#FFFFFF");
}

TEST_F(EditViewTest, ClipboardCommandsAndPastingCleanWhatComesIn) {
    auto* pasted = new QMimeData;
    pasted->setHtml("<p style=\"color:red\">Pasted <b>bold</b><script>alert(1)</script>"
                    "<img src=\"http://127.0.0.1:9/track.gif\"><iframe src=\"http://127.0.0.1:9/\"></iframe></p>");
    QApplication::clipboard()->setMimeData(pasted);
    Select("#second");
    Command(command::kPaste);
    EXPECT_TRUE(Run("document.body.innerHTML.includes('Pasted <b>bold</b>')").toBool()) << Text("document.body.innerHTML").toStdString();
    EXPECT_EQ(Run("document.querySelectorAll('script, iframe, img[src^=http]').length").toInt(), 0);

    // The keyboard and the engine's own menu paste through the page's paste event.
    QApplication::clipboard()->setText("typed <b> & more\nsecond line");
    Select("#first");
    Run("document.execCommand('paste')");
    EXPECT_TRUE(WaitFor([&] { return Text("document.querySelector('#first').innerHTML") ==
                                     "typed &lt;b&gt; &amp; more<br>second line"; }));

    Select("#first");
    Command(command::kCopy);
    EXPECT_TRUE(WaitFor([] { return QApplication::clipboard()->text().startsWith("typed <b> & more"); }));
}

TEST_F(EditViewTest, PromptingCommandsAskTheirQuestions) {
    qvtest::TempFolder elsewhere;
    qvtest::WriteFile(elsewhere / "boat.jpg", qvtest::ReadFile(folder / "pictures/harbour.jpg"));
    prompt.chosenFiles = {folder / "pictures/harbour.jpg"};
    Select("#first", true);
    Command(command::kInsertImage);
    EXPECT_EQ(Text("document.querySelector('#first img').getAttribute('src')"), "pictures/harbour.jpg");

    std::string outside = elsewhere / "boat.jpg";
    prompt.chosenFiles = {outside};
    Select("#second", true);
    Command(command::kInsertImage);
    EXPECT_EQ(Text("document.querySelector('#second img').getAttribute('src')"), "boat.jpg");
    EXPECT_TRUE(qvtest::Exists(folder / "boat.jpg")) << "a picture from elsewhere is copied beside the page";

    Command(command::kInsertImage);  // cancelled: nothing happens, nothing is said
    EXPECT_EQ(Run("document.querySelectorAll('img').length").toInt(), 3);

    prompt.texts = {"https://example.com/harbour"};
    Select("#first");
    Command(command::kInsertAnchor);
    EXPECT_EQ(Text("document.querySelector('#first a').getAttribute('href')"), "https://example.com/harbour");
    EXPECT_EQ(prompt.textPresets.back(), "http://");

    prompt.texts = {"words", "nowhere to be found"};
    Command(command::kFindText);
    EXPECT_TRUE(WaitFor([&] { return Text("document.getSelection().toString()") == "words"; }));
    Command(command::kFindText);
    EXPECT_TRUE(WaitFor([&] { return !prompt.asked.empty(); }));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"Cannot find \"nowhere to be found\"."}));
}

TEST_F(EditViewTest, AnUntouchedPageIsSavedBackByteForByte) {
    Select("#first");
    Command(command::kSelectAll);
    EXPECT_EQ(SavedPage(), kPage);
}

TEST_F(EditViewTest, AnEditedPageKeepsEverythingElseAsWritten) {
    Select("#first");
    Command(command::kBold);
    std::string saved = SavedPage();
    size_t bodyEnd = kPage.find("<BODY BGCOLOR=#f4f1ea>") + std::string("<BODY BGCOLOR=#f4f1ea>").size();
    EXPECT_EQ(saved.substr(0, bodyEnd), kPage.substr(0, bodyEnd));
    EXPECT_EQ(saved.substr(saved.size() - 16), "</BODY></HTML>\r\n");
    EXPECT_NE(saved.find("<p id=\"first\"><b>First paragraph</b></p>"), std::string::npos) << saved;

    // Save As writes the new file, which later saves go to; the page's folder stays.
    std::string copy = folder / "copy.htm";
    EXPECT_EQ(SavedPage(copy), saved);
    Select("#second");
    Command(command::kItalic);
    std::string again = SavedPage();
    EXPECT_EQ(view->CurrentFile(), copy);
    EXPECT_NE(again.find("<i>Second words here</i>"), std::string::npos);
    EXPECT_EQ(qvtest::ReadFile(folder / "page.html"), saved);
    EXPECT_EQ(view->PageFolder(), folder.path());
}

TEST_F(EditViewTest, SaveAsProposesThePagesNameOrTestHtm) {
    prompt.chosenFiles = {folder / "renamed"};
    EXPECT_EQ(view->AskSaveAsName(), folder / "renamed.HTM");
    EXPECT_EQ(view->AskSaveAsName(), "") << "cancelled";
}

TEST_F(EditViewTest, AnEmptyPathOpensANewPageAndAMissingFileFails) {
    Open("");
    EXPECT_EQ(Text("document.designMode"), "on");
    EXPECT_EQ(view->CurrentFile(), "");
    prompt.chosenFiles = {};
    EXPECT_EQ(view->AskSaveAsName(), "");

    auto missing = std::make_unique<CCEditView>(prompt);
    QSignalSpy failed(missing.get(), &CCEditView::documentFailed);
    missing->OpenDocument(folder / "none.html");
    EXPECT_TRUE(failed.wait(5000));
    EXPECT_FALSE(missing->IsReady());
    EXPECT_EQ(missing->QueryCommandStatus(editor::kBold), 0u) << "without a page every command is disabled";
    EXPECT_EQ(missing->ExecCommand(editor::kBold, {}, nullptr, false), postrel::kEditOk);
}

TEST_F(EditViewTest, AFileAddressLoadsTheFile) {
    Open("file://" + (folder / "page.html"));
    EXPECT_EQ(view->CurrentFile(), folder / "page.html");
    EXPECT_EQ(Text("document.querySelector('#second').textContent"), "Second words here");
}

}  // namespace
