// Albums opened in a real browser: headless Chromium (Debian's chromium) on file:// pages, with
// the page's scripts run, what the page wrote to its console, and screenshots.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

struct BrowserPage {
    bool opened = false;                   // the browser ran and gave back the page
    std::string dom;                       // the document as the browser left it after its scripts
    std::vector<std::string> console;      // every console message and uncaught error, in order
};

// Loads the file in the browser, runs its scripts for a moment and answers what it showed.
BrowserPage OpenInBrowser(const std::string& file);

// Saves the browser's rendering of the file, width by height pixels, as a PNG; true when saved.
bool SaveBrowserScreenshot(const std::string& file, const std::string& png, int width = 1280, int height = 900);

// The whole album in the browser, from index.html: every page reached loads without console
// messages, and every link and picture of the rendered page names a file inside the album.
// From firstPicture, the pages' rel="next" links walk through pictureCount picture pages and
// rel="prev" back. Screenshots of index.html and of the picture page screenshotPicture go into
// screenshotFolder as <prefix>-index.png and <prefix>-picture.png. Failures are reported as
// test failures.
void CheckAlbumInBrowser(const std::string& albumFolder, const std::string& firstPicture, int pictureCount,
                         const std::string& screenshotPicture, const std::string& screenshotFolder,
                         const std::string& prefix);

}  // namespace qvtest
