// Picture jobs: the pictures the pages' operation blocks asked for, made through the graphic
// processor on worker threads and written through the host in job order, with their log lines,
// their failures, a cancel, and every picture released.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bitmap.h"
#include "creg.h"
#include "generation_fixture.h"
#include "pending_picture.h"
#include "picture_fixtures.h"
#include "picture_jobs.h"
#include "plain_image_object.h"
#include "plugin_exception.h"

namespace {

using qv::tmpl::ImageJobQueue;
using tmpltest::GenerationFixture;
using tmpltest::TemplateSpec;

// A paragraph that shows the pass's first three pictures, then the blocks.
TemplateSpec PageOfBlocks(const std::string& blocks) {
    TemplateSpec spec;
    spec.Pages = {{"index.htm", "<html><body><p>#INDEX2#</p>" + blocks + "</body></html>"}};
    return spec;
}

std::string Img(const std::string& block) {
    return "<img src=\"" + block + "\"/>";
}

class PictureJobs : public GenerationFixture {
protected:
    // Queues the page's jobs and runs them with that many workers; the log's event lines.
    std::vector<std::string> RunJobs(const TemplateSpec& spec, int workers, bool* failed = nullptr) {
        ImageJobQueue jobs;
        Generate(spec, qv::tmpl::kWebloom, &jobs);
        const std::string logPath = temp / "jobs.log";
        qv::tmpl::CGenerationLog log;
        EXPECT_TRUE(log.OpenAt(logPath, TemplateFolder(), std::time(nullptr)));
        const bool anyFailed = qv::tmpl::RunImageJobs(jobs, host, log, {workers});
        if (failed) *failed = anyFailed;
        EXPECT_TRUE(jobs.empty());
        log.Close();
        std::vector<std::string> lines;
        std::istringstream text(qvtest::ReadFile(logPath));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines.size() > 9 ? std::vector<std::string>(lines.begin() + 9, lines.end()) : std::vector<std::string>();
    }

    // Every file of the album with the size of its picture ("-" when it is none).
    std::map<std::string, std::string> AlbumPictures() {
        std::map<std::string, std::string> pictures;
        for (const std::string& name : qvtest::ListTree(AlbumFolder())) {
            if (name.back() == '/') continue;
            const QImage picture(QString::fromStdString(AlbumFolder() + "/" + name));
            pictures[name] = picture.isNull() ? "-" : std::to_string(picture.width()) + "x" + std::to_string(picture.height());
        }
        return pictures;
    }

    std::string Photo(int index) const { return host.pictures[static_cast<size_t>(index)].Path; }

    void ClearAlbum() { std::filesystem::remove_all(AlbumFolder()); }
};

TEST_F(PictureJobs, PagesGetTheirPicturesAtTheirSizesWithAnyNumberOfWorkers) {
    AddPicture("b.jpg", "b", "", 400, 300);
    AddPicture("a.png", "a", "", 300, 200);
    AddPicture("turned.jpg", "turned", "", 400, 200);
    qvtest::WriteFile(Photo(2) + ".exif", pixtest::MakeSideFile(pixtest::Tags{6, std::nullopt, {}}).toStdString());
    qvtest::WriteFile(TemplateFolder() + "bg.png", pixtest::EncodeWithQt(pixtest::SolidBitmap(10, 10, 0x00FF00FF), "png").toStdString());
    std::string blocks;
    for (const char* n : {"0", "1", "2"}) {
        blocks += Img(std::string("{#Out(ResizeKeepAsp(Load(") + n + "),160,160),'thumbs/(" + n + ").jpg')}");
        blocks += Img(std::string("{#Out(ResizeKeepAsp(Load(") + n + "),200,200),'pictures/(" + n + ").jpg')}");
    }
    blocks += Img("{#Out(CreateImage(0,30,20,'ff0000'),'drawn.png')}") + Img("{#Out(Border(Load('bg.png'),2),'bg.gif')}");
    const TemplateSpec spec = PageOfBlocks(blocks);

    const std::map<std::string, std::string> pictures = {
        {"bg.gif", "14x14"},           {"drawn.png", "30x20"},         {"pictures/0.jpg", "200x150"},
        {"pictures/1.jpg", "200x133"}, {"pictures/2.jpg", "100x200"},  {"thumbs/0.jpg", "160x120"},
        {"thumbs/1.jpg", "160x107"},   {"thumbs/2.jpg", "80x160"}};
    // Sources in the byte order of their paths, and one source's jobs by output name.
    const std::vector<std::string> log = {
        "Processed OK:  -> drawn.png.",
        "Processed OK: " + Photo(1) + " -> pictures/1.jpg.",
        "Processed OK: " + Photo(1) + " -> thumbs/1.jpg.",
        "Processed OK: " + Photo(0) + " -> pictures/0.jpg.",
        "Processed OK: " + Photo(0) + " -> thumbs/0.jpg.",
        "Processed OK: " + Photo(2) + " -> pictures/2.jpg.",
        "Processed OK: " + Photo(2) + " -> thumbs/2.jpg.",
        "Processed OK: " + TemplateFolder() + "bg.png -> bg.gif.",
    };
    for (int workers : {1, 2, 8}) {
        ClearAlbum();
        const int images = pixwright::LivePlainImages();
        const int decodes = pixwright::PictureDecodes();
        bool failed = true;
        EXPECT_EQ(RunJobs(spec, workers, &failed), log) << workers;
        EXPECT_FALSE(failed);
        EXPECT_EQ(AlbumPictures(), pictures) << workers;
        // Each source decoded once for all its jobs, and every picture released.
        EXPECT_EQ(pixwright::PictureDecodes() - decodes, 4) << workers;
        EXPECT_EQ(pixwright::LivePlainImages(), images) << workers;
    }
}

TEST_F(PictureJobs, AJobThatCannotBeMadeFailsAloneAndIsLogged) {
    AddPicture("ok.jpg", "ok", "", 40, 30);
    AddPicture("gone.jpg", "gone");
    std::remove(Photo(1).c_str());
    AddPicture("garbage.jpg", "garbage");
    qvtest::WriteFile(Photo(2), "this is no picture");
    AddPicture("damaged.jpg", "damaged");
    std::string damaged = pixtest::EncodeWithQt(pixtest::SolidBitmap(64, 48, 0x808080FF), "jpg").toStdString();
    damaged.resize(damaged.rfind("\xFF\xDA") + 20);  // the header stays, the picture data is cut
    qvtest::WriteFile(Photo(3), damaged);
    std::vector<std::string> opened;
    host.onOpenFile = [&](const std::string& path) { opened.push_back(path); };

    const TemplateSpec spec = PageOfBlocks(
        "<p>#INDEX3#</p>" + Img("{#Out(ResizeKeepAsp(Load(0),20,20),'ok.jpg')}") + Img("{#Out(ResizeKeepAsp(Load(1),20,20),'gone.jpg')}") +
        Img("{#Out(ResizeKeepAsp(Load(2),20,20),'garbage.jpg')}") + Img("{#Out(ResizeKeepAsp(Load(3),20,20),'damaged.jpg')}") +
        Img("{#Out(Resize(Load(0),5000,10),'huge.jpg')}") + Img("{#Out(Load(0),'../escape.jpg')}") +
        Img("{#Out(Load(0),'picture.wmf')}") + Img("{#Out(Load('../photos/ok.jpg'),'outside.jpg')}"));
    bool failed = false;
    const int images = pixwright::LivePlainImages();
    const std::vector<std::string> log = RunJobs(spec, 3, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Error processing: ../photos/ok.jpg -> outside.jpg. Failed in function: Load",
                       "Error processing: " + Photo(3) + " -> damaged.jpg. Failed in function: ResizeKeepAsp",
                       "Error processing: " + Photo(2) + " -> garbage.jpg. Failed in function: Load",
                       "Error processing: " + Photo(1) + " -> gone.jpg. Failed in function: Load",
                       "Error processing: " + Photo(0) + " -> ../escape.jpg. Failed in function: CreateFile",
                       "Error processing: " + Photo(0) + " -> huge.jpg. Failed in function: Resize",
                       "Processed OK: " + Photo(0) + " -> ok.jpg.",
                       "Error processing: " + Photo(0) + " -> picture.wmf. Failed in function: Out",
                   }));
    EXPECT_EQ(AlbumPictures(), (std::map<std::string, std::string>{{"ok.jpg", "20x15"}}));
    EXPECT_FALSE(qvtest::Exists(temp / "escape.jpg"));
    for (const std::string& path : opened) EXPECT_EQ(path.find("../"), std::string::npos) << path;
    EXPECT_EQ(pixwright::LivePlainImages(), images);
}

TEST_F(PictureJobs, ACancelStopsTheJobsAndKeepsThePicturesWritten) {
    std::string blocks;
    for (int i = 0; i < 3; ++i) {
        AddPicture(std::to_string(i) + ".jpg", "p", "", 80, 60);
        const std::string n = std::to_string(i);
        blocks += Img("{#Out(ResizeKeepAsp(Load(" + n + "),40,40),'big/(" + n + ").jpg')}") +
                  Img("{#Out(ResizeKeepAsp(Load(" + n + "),10,10),'small/(" + n + ").jpg')}");
    }
    const TemplateSpec spec = PageOfBlocks(blocks);
    for (int workers : {1, 4}) {
        ClearAlbum();
        ImageJobQueue jobs;
        Generate(spec, qv::tmpl::kWebloom, &jobs);
        host.progress.clear();
        host.cancelAtProgress = 3;  // the third job's progress
        const int images = pixwright::LivePlainImages();
        qv::tmpl::CGenerationLog log;
        try {
            qv::tmpl::RunImageJobs(jobs, host, log, {workers});
            ADD_FAILURE() << "no cancel";
        } catch (const qv::tmpl::PluginException& failure) {
            EXPECT_EQ(failure.Code, qv::tmpl::kCancelledByUser);
        }
        EXPECT_EQ(host.progress, (std::vector<std::string>{"0 Graphic processing on: big/0.jpg",
                                                           "16 Graphic processing on: small/0.jpg",
                                                           "33 Graphic processing on: big/1.jpg"}));
        EXPECT_EQ(AlbumPictures(), (std::map<std::string, std::string>{
                                       {"big/0.jpg", "40x30"}, {"small/0.jpg", "10x8"}}))
            << workers;
        EXPECT_EQ(pixwright::LivePlainImages(), images) << workers;
        host.cancelAtProgress = 0;
    }
}

// Every file of the album with its bytes.
std::map<std::string, std::string> FileContents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : qvtest::ListTree(folder))
        if (name.back() != '/') files[name] = qvtest::ReadFile(folder + "/" + name);
    return files;
}

// A picture's work holds its decode and the largest picture a job makes from it; the work in
// flight holds no more pixels at once than the budget lets it (one picture larger than the whole
// budget alone), and no more sources than the workers and two read ahead, however many pictures
// there are. The pictures are those one worker makes with no budget.
TEST_F(PictureJobs, PicturesInFlightStayWithinTheMemoryBudgetAndTheReadAhead) {
    constexpr int kSmall = 24, kWorkers = 6;
    std::string blocks;
    for (int i = 0; i <= kSmall; ++i) {
        const std::string n = std::to_string(i);
        const bool large = i == kSmall / 2;  // 1000 x 800: 3.2 MB decoded, as much again framed
        const std::string path = temp / ("photos/" + n + ".jpg");
        qvtest::WriteFile(path, pixtest::EncodeWithQt(pixtest::PatternBitmap(large ? 1000 : 300, large ? 800 : 200, i), "jpg").toStdString());
        host.AddPicture(n, "", "", path);
        blocks += Img("{#Out(Border(Load(" + n + "),1),'framed/(" + n + ").png')}") +
                  Img("{#Out(ResizeKeepAsp(Load(" + n + "),100,100),'small/(" + n + ").jpg')}");
    }
    const TemplateSpec spec = PageOfBlocks(blocks);
    ClearAlbum();
    RunJobs(spec, 1);
    const std::map<std::string, std::string> alone = FileContents(AlbumFolder());
    ASSERT_EQ(alone.size(), 2u * (kSmall + 1));

    // A small picture holds 300 x 200 x 4 bytes decoded and about as much framed: three fit.
    constexpr int64_t kSmallBytes = 300 * 200 * 4 * 2, kLargeBytes = 1000 * 800 * 4 * 2, kBudget = 3 * kSmallBytes + 1000;
    ClearAlbum();
    ImageJobQueue jobs;
    Generate(spec, qv::tmpl::kWebloom, &jobs);
    qv::tmpl::CGenerationLog log;
    pixwright::ResetPeakBitmapBytes();
    pixwright::ResetPeakPlainImages();
    const int64_t bytesBefore = pixwright::LiveBitmapBytes();
    const int imagesBefore = pixwright::LivePlainImages();
    EXPECT_FALSE(qv::tmpl::RunImageJobs(jobs, host, log, {kWorkers, kBudget}));
    // The frames are a pixel larger on each side than their pictures, hence the small margin.
    EXPECT_LE(pixwright::PeakBitmapBytes() - bytesBefore, kLargeBytes + 20'000);
    EXPECT_GT(pixwright::PeakBitmapBytes() - bytesBefore, kSmallBytes);
    // Sources read ahead, and one working image on each worker.
    EXPECT_LE(pixwright::PeakPlainImages() - imagesBefore, (kWorkers + 2) + kWorkers);
    EXPECT_EQ(FileContents(AlbumFolder()), alone);
}

// No more than the budget at once, whatever the order of the pictures: small pictures after a
// large one wait for it, and a picture larger than the whole budget waits for the others.
TEST(MemoryBudget, HandsOutNoMoreThanTheBudgetAtOnceButAlonePastIt) {
    constexpr int64_t kBudget = 100;
    qv::tmpl::CMemoryBudget budget(kBudget);
    std::atomic<int64_t> held{0};
    std::atomic<bool> overdrawn{false};
    std::vector<std::thread> work;
    for (int64_t ask : {40, 40, 250, 30, 60, 100, 10, 90, 20, 20, 0})
        work.emplace_back([&, ask] {
            qv::tmpl::CBudgetHold hold(budget, ask);
            const int64_t now = held += ask;
            if (now > kBudget && now != ask) overdrawn = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            held -= ask;
        });
    for (std::thread& thread : work) thread.join();
    EXPECT_FALSE(overdrawn);
}

// A control group's limit file holds bytes or "max"; the budget is an eighth of the memory within
// its bounds.
TEST(MemoryBudget, TakesTheControlGroupsLimitWhereOneIsWritten) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "qv-cgroup-limit";
    std::filesystem::create_directories(folder);
    const struct {
        const char* contents;  // nullptr: no such file
        std::optional<int64_t> limit;
    } files[] = {
        {"1073741824\n", 1LL << 30}, {"max\n", std::nullopt}, {"", std::nullopt}, {"-1\n", std::nullopt},
        {"9223372036854771712\n", 9223372036854771712LL}, {nullptr, std::nullopt},
    };
    for (const auto& file : files) {
        const std::string path = (folder / "memory.max").string();
        std::filesystem::remove(path);
        if (file.contents) std::ofstream(path) << file.contents;
        EXPECT_EQ(qv::tmpl::CMemoryBudget::LimitInFile(path), file.limit) << (file.contents ? file.contents : "no file");
    }
    using qv::tmpl::CMemoryBudget;
    EXPECT_EQ(CMemoryBudget::ForMemory(1LL << 30), 128LL << 20);
    EXPECT_EQ(CMemoryBudget::ForMemory(256LL << 20), CMemoryBudget::kMinBytes);
    EXPECT_EQ(CMemoryBudget::ForMemory(24LL << 30), CMemoryBudget::kMaxBytes);
    EXPECT_LE(CMemoryBudget::ForThisMachine(), CMemoryBudget::kMaxBytes);
}

class PictureJobsInARun : public PictureJobs {
protected:
    void Run(const TemplateSpec& spec) {
        const int id = InstallTemplate(spec);
        qv::tmpl::CTemplateInstaller installer(qv::tmpl::kWebloom, true);
        qv::tmpl::GenerationContext context(id, installer, &host);
        EXPECT_TRUE(context.RunGeneration());
        if (context.Log().Written()) writtenLog = context.Log().Path();
    }

    qvtest::ShellOpenRecorder opener;
    std::string writtenLog;  // the run's log, when it could be written
    int decodesBefore = 0;
};

TEST_F(PictureJobsInARun, TheUserIsToldOnceWhenAPictureFailed) {
    AddPicture("a.jpg", "a");
    AddPicture("gone.jpg", "gone");
    std::remove(Photo(1).c_str());
    Run(PageOfBlocks(Img("{#Out(Load(0),'a.jpg')}") + Img("{#Out(Load(1),'b.jpg')}") + Img("{#Out(Load(1),'c.jpg')}")));
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"There were some errors while processing images.\n"
                                                     "The resulting album may contain broken links."});
    EXPECT_TRUE(qvtest::Exists(AlbumFolder() + "/a.jpg"));
    const std::vector<std::string> openedLog = writtenLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{writtenLog};
    EXPECT_EQ(opener.Opened(), openedLog);
}

// On the last page, a picture's work starts once the passes are past it, while the later passes
// are still written, for more pictures than one worker keeps in flight once the earlier ones are
// made; what the host and the log see of the pictures still comes after the pages, in job order.
TEST_F(PictureJobsInARun, APicturesWorkStartsOnceTheLastPageIsPastIt) {
    constexpr int kPictures = 8;
    CReg settings(qv::tmpl::kPluginCompany, qv::tmpl::kWebloom.Id);
    ScopedKey key(settings.GetPluginRegistryKey());
    ASSERT_TRUE(settings.SetInt(key.get(), "Generation", "PictureWorkers", 1));
    std::string thumbnails;
    for (int i = 0; i < kPictures; ++i) {
        AddPicture("p" + std::to_string(i) + ".jpg", "p", "", 80, 60);
        const std::string n = std::to_string(i);
        thumbnails += Img("{#Out(ResizeKeepAsp(Load(" + n + "),20,20),'thumbs/(" + n + ").jpg')}");
    }
    TemplateSpec spec;
    spec.Pages = {{"gallery.htm", "<html><body><p>#INDEX5#</p>" + thumbnails + "</body></html>"},
                  {"picture.htm", "<html><body>" + Img("{#Out(ResizeKeepAsp(Load(0),40,40),'pictures/(0).jpg')}") + "</body></html>"}};
    // How many progress reports came before each picture file was read. Once a picture is read,
    // the pages wait until the worker has begun the pictures before it.
    std::map<std::string, size_t> readAfter;
    host.onOpenFile = [&](const std::string& path) {
        readAfter[path] = host.progress.size();
        for (int i = 0; i < kPictures; ++i) {
            if (path != Photo(i)) continue;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (pixwright::PictureDecodes() - decodesBefore < i && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    decodesBefore = pixwright::PictureDecodes();
    Run(spec);
    const auto reported = [&](const std::string& text) {
        const auto found = std::find_if(host.progress.begin(), host.progress.end(),
                                        [&](const std::string& line) { return line.find(text) != std::string::npos; });
        return static_cast<size_t>(found - host.progress.begin());
    };
    for (int i = 0; i + 1 < kPictures; ++i)
        EXPECT_LE(readAfter[Photo(i)], reported("Processing page with:pictures/" + std::to_string(i + 1) + ".jpg")) << i;
    const size_t graphics = reported("Graphic processing on:");
    EXPECT_GT(graphics, reported("Processing page with:pictures/" + std::to_string(kPictures - 1) + ".jpg"));
    std::vector<std::string> order(host.progress.begin() + static_cast<std::ptrdiff_t>(graphics), host.progress.end());
    std::vector<std::string> expected;
    for (int i = 0; i < kPictures; ++i)
        for (const char* folder : {"pictures/", "thumbs/"})
            expected.push_back(std::to_string(static_cast<int>(expected.size()) * 100 / (2 * kPictures)) +
                               " Graphic processing on: " + folder + std::to_string(i) + ".jpg");
    EXPECT_EQ(order, expected);
    EXPECT_EQ(AlbumPictures().size(), 3u * kPictures + 1);  // with a page for each picture and the gallery
}

TEST_F(PictureJobsInARun, AlbumsWhosePicturesAreAllMadeTellNothing) {
    AddPicture("a.jpg", "a");
    Run(PageOfBlocks(Img("{#Out(Load(0),'a.png')}")));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(opener.Opened().empty());
    EXPECT_TRUE(qvtest::Exists(AlbumFolder() + "/a.png"));
}

}  // namespace
