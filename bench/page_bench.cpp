// The page work of album generation, without any picture's pixels: a detail page for each picture
// of a large album and gallery pages of twenty pictures a pass, each text going through the keys,
// variables, expressions and navigation elements, over a host that writes nothing; the same with
// a title that holds its own key; and one page that lists the whole album with a FOR of 2000
// copies, each holding CASE elements. Reports album pages per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "generation_context.h"
#include "private_template.h"
#include "recording_host.h"

namespace {

constexpr int kPictures = 2000;

std::string GalleryPage() {
    std::string cells;
    for (int i = 0; i < 20; ++i) {
        std::string n = std::to_string(i);
        cells += "<td width=\"#?(100/#COLUMNS#)?#%\"><a href=\"#DETAIL" + n + "#\"><img src=\"#IMG" + n +
                 "#\" alt=\"#NAME" + n + "#\"/></a><br/>#NAME" + n + "# (#INDEX" + n + "#)</td>\n";
    }
    return "<html><head><title>#TITLE#</title><style>body { background: #BG#; } h1 { #FONT.css# }</style></head>\n"
           "<body><h1>#TITLE#</h1><table><tr>\n" + cells +
           "</tr></table><p><PREVIOUS><a href=\"#GALLERY-1#\">back</a></PREVIOUS>"
           "<NEXT><a href=\"#GALLERY+1#\">on</a></NEXT></p>\n<p>Made with care, for everyone who was there.</p>"
           "</body></html>";
}

constexpr const char* kDetailPage =
    "<html><head><title>#NAME0# - #TITLE#</title></head><body>\n"
    "<h2>#NAME0# (#?(#INDEX0#+1)?# of #NUMIMAGES#)</h2>\n"
    "<img src=\"#IMG0#\"/><p>#DESCRIPTION0#</p><p>#FOLDER0#</p>\n"
    "<p><PREVIOUS><a href=\"#DETAIL-1#\">Previous</a></PREVIOUS><NEXT><a href=\"#DETAIL+1#\">Next</a></NEXT>"
    "<a href=\"gallery0.html\">Up</a></p><p>Plain words without any key, as most texts are.</p></body></html>";

constexpr const char* kDescription =
    "[General]\nName=Bench\nPluginName=HTML\nPluginVersion=1.6\nNumPages=2\n"
    "[Page1]\nPath=gallery.htm\nOutFileExtension=html\nNumParameters=4\n"
    "[Page2]\nPath=detail.htm\nOutFileExtension=html\nNumParameters=0\n"
    "[Page1Param1]\nName=Title\nType=QV_EDIT\nDefaultValue=A long journey\nTag=#TITLE#\n"
    "[Page1Param2]\nName=Columns\nType=QV_INT\nDefaultValue=5\nTag=#COLUMNS#\n"
    "[Page1Param3]\nName=Background\nType=QV_COLOR\nDefaultValue=#336699\nTag=#BG#\n"
    "[Page1Param4]\nName=Font\nType=QV_FONT\nDefaultFace=Georgia\nDefaultSize=12\nTag=#FONT#\n";

void AddPictures(qvtest::RecordingHost& host) {
    for (int i = 0; i < kPictures; ++i) host.AddPicture("Picture " + std::to_string(i), "A day by the lake\r\nwith friends", "day");
}

// Generates the pages from their texts, page i of the template from texts[i], in every
// iteration, and reports the album pages written per second; returns how many were written. A
// title given replaces the default one.
int64_t GeneratePages(benchmark::State& state, const std::vector<std::string>& texts, const std::string& title = {}) {
    tmpltest::PrivateTemplate album(kDescription, {"gallery.htm", "detail.htm"});
    qvtest::RecordingHost host;  // in memory
    AddPictures(host);
    host.params = title.empty() ? album.Params() : album.Params(title);
    std::vector<TiXmlDocument> trees(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        trees[i].SetHtmlPrintMode(true);
        if (!trees[i].Parse(texts[i])) abort();
    }

    int64_t pages = 0;
    size_t bytes = 0;
    auto write = [&](const TiXmlDocument& page, const std::string&) {
        std::string printed;
        page.StreamOut(&printed);
        bytes += printed.size();
        ++pages;
        return std::string();
    };
    for (auto _ : state) {
        qv::tmpl::GenerationContext context(0, album.Installer(), &host);
        context.ReadRunParameters();
        for (size_t i = 0; i < trees.size(); ++i) context.GeneratePage(static_cast<int>(i), trees[i], write);
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    return pages;
}

void AlbumPages(benchmark::State& state) {
    GeneratePages(state, {GalleryPage(), kDetailPage});
}
BENCHMARK(AlbumPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// A title that holds its own key and a picture's name, 8 times: every round of keys puts it in
// 8 times more, and every copy brings its variable, twice on every gallery pass.
void TitleHoldingItsKey(benchmark::State& state) {
    std::string title;
    for (int i = 0; i < 8; ++i) title += "#TITLE# #NAME0# ";
    GeneratePages(state, {GalleryPage()}, title);
}
BENCHMARK(TitleHoldingItsKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every picture of the album in one pass: a row per FOR copy, its cells kept or dropped by CASE.
std::string ListPage() {
    return "<html><body><table><FOR INDEX=\"$i\" END=\"" + std::to_string(kPictures) +
           "\"><tr><CASE index=\"$i\" IMG=\"valid\"><td><a href=\"#DETAIL$i#\"><img src=\"#IMG$i#\"/></a></td>"
           "<td>#NAME$i# (#?($i+1)?# of #NUMIMAGES#)</td></CASE><CASE index=\"$i\"><td>-</td></CASE></tr></FOR>"
           "</table></body></html>";
}

void RepeatedPage(benchmark::State& state) {
    // The whole album fits one pass.
    if (GeneratePages(state, {ListPage()}) != static_cast<int64_t>(state.iterations())) abort();
}
BENCHMARK(RepeatedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
