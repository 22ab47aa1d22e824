// Fixtures for the script object model: a recording host whose album pictures are real files, and a
// script state set up as the generation run sets one up, for scripts that call the classes
// directly.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <string>

#include "engine_fixture.h"
#include "picture_fixtures.h"
#include "recording_host.h"
#include "tessary_test_support.h"

namespace tessary_test {

// A state holding what the generation run registers (host globals, classes, album globals) and
// the base, string, table and mathematics libraries, bound to a run with the host above. The
// script's folder is temp, the album folder temp/album.
class GenerationTest : public EngineTest {
protected:
    void SetUp() override;

    // Writes a picture file into the script's folder and adds it to the album.
    std::string AddPicture(const std::string& file, const QImage& image, const char* format, const std::string& title,
                           const std::string& description = {}, const std::string& album = {});
    // Writes the bytes as a picture file into the script's folder and adds it to the album.
    std::string AddPictureBytes(const std::string& file, const std::string& bytes, const std::string& title);

    std::string AlbumFile(const std::string& name) const { return temp / ("album/" + name); }
    // A picture written into the album; a null image when it cannot be read.
    QImage AlbumPicture(const std::string& name) const;

    qvtest::RecordingHost host{temp / "album"};
};

}  // namespace tessary_test
