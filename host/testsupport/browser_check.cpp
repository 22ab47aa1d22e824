#include "browser_check.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

#include "paths.h"
#include "test_support.h"
#include "theme_test_support.h"

namespace qvtest {

namespace {

constexpr const char* kBrowser = "/usr/bin/chromium";

// One browser run with a profile of its own, so that runs in parallel never share one.
ProgramRun RunBrowser(std::vector<std::string> arguments) {
    TempFolder profile;
    std::vector<std::string> all = {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    "--hide-scrollbars", "--user-data-dir=" + profile.path()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunCapturing(kBrowser, all);
}

std::string Url(const std::string& file) {
    return "file://" + file;
}

// The target of a page's first link with that rel; "" when it has none.
std::string RelTarget(const std::string& page, const char* rel) {
    QRegularExpression link(QString(R"re(<a [^>]*rel="%1"[^>]*>)re").arg(rel));
    QRegularExpressionMatch tag = link.match(QString::fromStdString(page));
    if (!tag.hasMatch()) return "";
    QRegularExpressionMatch href = QRegularExpression(R"re(href="([^"]*)")re").match(tag.captured(0));
    return href.hasMatch() ? href.captured(1).toStdString() : "";
}

}  // namespace

BrowserPage OpenInBrowser(const std::string& file) {
    // The browser writes the console to its log: a line with CONSOLE, the message in quotes.
    ProgramRun run = RunBrowser({"--enable-logging=stderr", "--v=0", "--virtual-time-budget=3000", "--dump-dom", Url(file)});
    BrowserPage page;
    page.opened = run.exitCode == 0;
    static const QRegularExpression consoleLine(R"re(:CONSOLE[^\]]*\] (.*)$)re", QRegularExpression::MultilineOption);
    const size_t document = run.output.find("<html");
    page.dom = document == std::string::npos ? "" : run.output.substr(document);
    for (const QRegularExpressionMatch& match : consoleLine.globalMatch(QString::fromStdString(run.output)))
        page.console.push_back(match.captured(1).toStdString());
    page.opened = page.opened && !page.dom.empty();
    return page;
}

bool SaveBrowserScreenshot(const std::string& file, const std::string& png, int width, int height) {
    qv::CreateFolders(qv::ParentFolder(png));
    ProgramRun run = RunBrowser({"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                 "--virtual-time-budget=3000", "--screenshot=" + png, Url(file)});
    return run.exitCode == 0 && Exists(png);
}

void CheckAlbumInBrowser(const std::string& albumFolder, const std::string& firstPicture, int pictureCount,
                         const std::string& screenshotPicture, const std::string& screenshotFolder,
                         const std::string& prefix) {
    std::map<std::string, std::string> pages = WalkAlbumPages(albumFolder, [](const std::string& path) {
        BrowserPage page = OpenInBrowser(path);
        EXPECT_TRUE(page.opened) << path;
        for (const std::string& message : page.console) ADD_FAILURE() << path << " wrote to the console: " << message;
        return page.dom;
    });

    std::vector<std::string> walked;
    std::set<std::string> seen;
    for (std::string page = firstPicture; !page.empty() && pages.count(page) && seen.insert(page).second;
         page = RelTarget(pages[page], "next"))
        walked.push_back(page);
    EXPECT_EQ(static_cast<int>(walked.size()), pictureCount) << "next leads through every picture";
    std::vector<std::string> back;
    seen.clear();
    for (std::string page = walked.empty() ? "" : walked.back(); !page.empty() && pages.count(page) && seen.insert(page).second;
         page = RelTarget(pages[page], "prev"))
        back.insert(back.begin(), page);
    EXPECT_EQ(back, walked) << "previous leads back the same way";

    for (const auto& [page, name] : {std::pair{std::string("index.html"), "index"}, {screenshotPicture, "picture"}}) {
        std::string png = qv::JoinPath(screenshotFolder, prefix + "-" + name + ".png");
        EXPECT_TRUE(SaveBrowserScreenshot(qv::JoinPath(albumFolder, page), png)) << png;
    }
}

}  // namespace qvtest
