// The IPTC-IIM texts (record 2) of a JPEG, from the IPTC-NAA resource of its Photoshop APP13
// segment. Every read stays within the bytes it was given, whatever they hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv::wizard {

struct CIPTC {
    std::string byLine;                     // 2:80
    std::string byLineTitle;                // 2:85
    std::string credit;                     // 2:110
    std::string source;                     // 2:115
    std::string writerEditor;               // 2:122
    std::string captionAbstract;            // 2:120
    std::string headline;                   // 2:105
    std::string specialInstructions;        // 2:40
    std::string objectName;                 // 2:05
    std::string dateCreated;                // 2:55
    std::string city;                       // 2:90
    std::string provinceState;              // 2:95
    std::string countryName;                // 2:101
    std::string originalTransmissionReference;  // 2:103
    std::string category;                   // 2:15
    std::vector<std::string> supplementalCategories;  // 2:20, one per record
    std::vector<std::string> keywords;                // 2:25, one per record
    std::string rightsNotice;               // 2:116

    // Reads the file's JPEG segments before its picture data; true when the IPTC records were
    // reached and read.
    bool ReadFromFile(const std::string& path);
    // The same over a JPEG's leading bytes (at least its segments up to the picture data).
    bool ReadFromJpeg(std::span<const uint8_t> jpeg);
    // The same over the data of one APP13 segment ("Photoshop 3.0\0" and its resources).
    bool ReadFromPhotoshopSegment(std::span<const uint8_t> segment);

private:
    void Store(uint8_t dataset, std::string text);
};

// One JPEG segment found before the picture data.
struct JpegSegment {
    uint8_t marker = 0;
    std::span<const uint8_t> data;  // without marker and length
};

// The segments of a JPEG from after its SOI marker up to its first SOS, as far as the bytes reach;
// complete tells whether the SOS segment was reached. Nothing when the bytes are not a JPEG.
struct JpegHeader {
    std::vector<JpegSegment> segments;
    bool complete = false;
    size_t end = 0;  // the offset just after the SOS segment when complete
};
JpegHeader WalkJpegHeader(std::span<const uint8_t> jpeg);
bool LooksLikeJpeg(std::span<const uint8_t> bytes);
// Reads a file's first bytes: of a JPEG those up to the end of its first SOS segment at least
// (fewer when the file ends first), of any other file its first four. False when it cannot be
// read.
bool ReadJpegHead(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace qv::wizard
