// Printing: through Ombrel when it is registered, otherwise after the note, by Lumivo itself
// into a PDF file whose page and picture are checked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app_profile.h"
#include "lumivo_fixtures.h"
#include "main_frame.h"
#include "paths.h"
#include "picture_fixtures.h"
#include "print_picture.h"
#include "printing.h"
#include "test_support.h"
#include "ui_test_support.h"
#include "user_prompt.h"

namespace lumivo {
namespace {

// The text of a PDF file with its compressed streams inflated.
std::string PdfText(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    std::string inflated;
    for (size_t at = text.find("stream"); at != std::string::npos; at = text.find("stream", at + 6)) {
        size_t begin = at + 6;
        if (text.compare(at > 3 ? at - 3 : 0, 3, "end") == 0) continue;
        if (text[begin] == '\r') ++begin;
        if (text[begin] == '\n') ++begin;
        const size_t end = text.find("endstream", begin);
        if (end == std::string::npos) break;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) continue;
        std::string out(1 << 20, '\0');
        z.next_in = reinterpret_cast<Bytef*>(&text[begin]);
        z.avail_in = static_cast<uInt>(end - begin);
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_FINISH);
        if (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR) inflated += out.substr(0, z.total_out) + "\n";
        inflateEnd(&z);
    }
    return text + "\n" + inflated;
}

// The width and height in points of the first picture drawn on the page: the scales of the
// transformations from the page's own down to the picture's, multiplied.
std::pair<double, double> DrawnPictureSize(const std::string& pdf) {
    const size_t drawn = pdf.find(" Do");
    const size_t page = pdf.rfind(" 842 cm", drawn);
    if (drawn == std::string::npos || page == std::string::npos) return {0, 0};
    const size_t from = pdf.rfind('\n', page) + 1;
    const QString chain = QString::fromStdString(pdf.substr(from, drawn - from));
    const QRegularExpression matrix(QStringLiteral("([\\d.\\-]+) 0 0 ([\\d.\\-]+) [\\d.\\-]+ [\\d.\\-]+ cm"));
    double width = 1, height = 1;
    for (const QRegularExpressionMatch& m : matrix.globalMatch(chain)) {
        width *= std::abs(m.captured(1).toDouble());
        height *= std::abs(m.captured(2).toDouble());
    }
    return {width, height};
}

class PrintingTest : public testing::Test {
protected:
    PrintingTest() : frame_(document_) {
        SetUserPrompt(&prompt_);
        picture_ = folder_ / "print me.jpg";
        lumivotest::WriteBytes(picture_, pixtest::EncodeWithQt(lumivotest::Quarters(1200, 800), "jpg"));
        frame_.show();
        EXPECT_TRUE(document_.LoadDocumentImage(picture_));
        frame_.runDialog = [this](QDialog& dialog) {
            ++notes_;
            if (auto* note = dynamic_cast<NoPrinterDlg*>(&dialog)) {
                dialog.show();
                QApplication::processEvents();
                EXPECT_TRUE(lumivotest::SaveScreenshot(&dialog, QStringLiteral("print_note")));
                note->DontShowBox()->setChecked(dontShowAgain_);
                note->accept();
            }
            return static_cast<int>(QDialog::Accepted);
        };
        frame_.choosePrinter = [this](QPrinter& printer) {
            ++printDialogs_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf_));
            printer.setResolution(resolution_);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(0, 0, 0, 0));
            return true;
        };
    }
    ~PrintingTest() override {
        document_.NewDocument();
        SetUserPrompt(nullptr);
    }

    qvtest::TempFolder hive_;
    qvtest::ScopedVariable location_{"QUIVERA_HIVE_DIR", hive_.path()};
    qvtest::TempFolder folder_;
    qvtest::ScriptedPrompt prompt_;
    LumivoDocument document_;
    MainFrame frame_;
    std::string picture_;
    std::string pdf_ = folder_ / "page.pdf";
    int resolution_ = 600;
    bool dontShowAgain_ = false;
    int notes_ = 0;
    int printDialogs_ = 0;
};

TEST_F(PrintingTest, TheNoteUntilSwitchedOffThenStraightToPrinting) {
    frame_.Action(QStringLiteral("print"))->trigger();
    EXPECT_EQ(notes_, 1);
    EXPECT_EQ(printDialogs_, 1);
    dontShowAgain_ = true;
    frame_.Print();
    EXPECT_EQ(notes_, 2);
    EXPECT_EQ(qv::AppProfile("Marbrook", "Lumivo").GetProfileInt("", "noshow_jx_dlg", 0), 1);
    frame_.Print();
    EXPECT_EQ(notes_, 2);
    EXPECT_EQ(printDialogs_, 3);
}

TEST_F(PrintingTest, PdfPageHoldsThePictureAtThreeHundredDotsPerInch) {
    struct Case {
        int resolution;
        double widthPoints;  // the picture's width on the page
    };
    // 1200 pixels: 4 inches at 600 dpi and at 300 dpi alike; at 150 dpi a pixel a dot (8 inches).
    for (const Case& c : {Case{600, 288}, {300, 288}, {150, 576}}) {
        resolution_ = c.resolution;
        SwitchPrintNoteOff(true);
        frame_.Print();
        const std::string pdf = PdfText(pdf_);
        ASSERT_FALSE(pdf.empty()) << c.resolution;
        // An A4 page.
        const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[\\s*0 0 ([\\d.]+) ([\\d.]+)\\s*\\]"));
        const QRegularExpressionMatch box = mediaBox.match(QString::fromStdString(pdf));
        ASSERT_TRUE(box.hasMatch()) << c.resolution;
        EXPECT_NEAR(box.captured(1).toDouble(), 595, 1);
        EXPECT_NEAR(box.captured(2).toDouble(), 842, 1);
        // The whole picture, placed at the top-left corner with the size of its dots.
        EXPECT_NE(pdf.find("/Width 1200"), std::string::npos);
        EXPECT_NE(pdf.find("/Height 800"), std::string::npos);
        const auto [width, height] = DrawnPictureSize(pdf);
        EXPECT_NEAR(width, c.widthPoints, 1) << c.resolution;
        EXPECT_NEAR(height, c.widthPoints * 800 / 1200, 1) << c.resolution;
    }
}

TEST_F(PrintingTest, PrintingAgainWithoutTheDialogAndThePreview) {
    SwitchPrintNoteOff(true);
    frame_.Print();
    ASSERT_TRUE(qvtest::Exists(pdf_));
    ASSERT_EQ(std::remove(pdf_.c_str()), 0);
    frame_.Action(QStringLiteral("printDirect"))->trigger();
    EXPECT_EQ(printDialogs_, 1);
    EXPECT_EQ(DrawnPictureSize(PdfText(pdf_)).first, 288);

    bool previewed = false;
    frame_.runDialog = [&](QDialog& dialog) {
        dialog.resize(900, 640);
        dialog.show();
        QApplication::processEvents();
        previewed = lumivotest::SaveScreenshot(&dialog, QStringLiteral("print_preview"));
        return static_cast<int>(QDialog::Rejected);
    };
    frame_.Action(QStringLiteral("printPreview"))->trigger();
    EXPECT_TRUE(previewed);
}

TEST_F(PrintingTest, APictureLargerThanThePageIsFittedOntoIt) {
    const std::string large = folder_ / "large.jpg";
    lumivotest::WriteBytes(large, pixtest::EncodeWithQt(lumivotest::Quarters(4000, 2000), "jpg"));
    ASSERT_TRUE(document_.LoadDocumentImage(large));
    resolution_ = 300;
    SwitchPrintNoteOff(true);
    frame_.Print();
    const std::string pdf = PdfText(pdf_);
    const auto [width, height] = DrawnPictureSize(pdf);
    EXPECT_NEAR(width, 595, 2);  // the page's width
    EXPECT_NEAR(height, 595.0 / 2, 2);
}

TEST_F(PrintingTest, WithOmbrelRegisteredItPrintsAndLumivoShowsNothing) {
    // A stand-in Ombrel that writes down its arguments.
    const std::string ombrel = folder_ / "ombrel";
    ASSERT_TRUE(qv::CreateFolders(ombrel));
    const std::string seen = folder_ / "arguments";
    qvtest::WriteFile(ombrel + "/Ombrel", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + seen + ".part' && mv '" + seen + ".part' '" + seen + "'\n");
    ASSERT_EQ(chmod((ombrel + "/Ombrel").c_str(), 0755), 0);
    qv::AppProfile("Marbrook", "Ombrel").WriteProfileString("", "Program path", ombrel);
    SwitchPrintNoteOff(false);
    frame_.Print();
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(printDialogs_, 0);
    for (int i = 0; i < 500 && !qvtest::Exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(qvtest::ReadFile(seen), "print me.jpg\n" + folder_.path() + "/\n");
}

}  // namespace
}  // namespace lumivo
