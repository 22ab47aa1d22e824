// Adding pictures to the page's rows: single files and whole folders (depth first, optionally with
// each picture's sub-folder), each picture test-read before it is accepted, titled after its file
// name and, as the settings ask, described from its IPTC caption and its EXIF description.
//
// Only the picture's header is read (of a JPEG the segments before its picture data), once: the
// same bytes give the test read, the EXIF tags and the IPTC texts. The page appends the rows with
// PictureListModel::Append and shows the refused paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exif_reader.h"
#include "iptc_reader.h"
#include "picture_list.h"

namespace qv::wizard {

class WizardSettings;

// The file dialog's filter, also the list of extensions that adding accepts.
extern const char kSupportedFormatsFilter[];
// Whether "*" and the file's extension (from its last dot, lower-cased; "" without one) occur in
// the filter.
bool AcceptedExtension(std::string_view path);

// One picture's header as adding and the EXIF dialog read it.
struct PictureMetadata {
    bool readable = false;  // the picture library recognises and measures it
    ExifData exif;
    CIPTC iptc;
    bool hasIptc = false;
};
PictureMetadata ReadPictureMetadata(const std::string& path);

struct IntakeOptions {
    bool autoDescriptions = true;
    bool iptc = true;
    bool exif = true;
    static IntakeOptions FromSettings(const WizardSettings& settings);
};

struct IntakeResult {
    std::vector<PictureRow> rows;       // in the order found
    std::vector<std::string> refused;   // pictures that could not be read
};

class PictureIntake {
public:
    explicit PictureIntake(IntakeOptions options) : options_(options) {}

    // The row of one picture, or nullopt when it cannot be read. A PSD picture is accepted even
    // then: the image loader reads what the picture library cannot.
    std::optional<PictureRow> MakeRow(const std::string& path, const std::string& subFolder) const;
    // The chosen files whose extension is accepted, in the order given.
    IntakeResult AddFiles(const std::vector<std::string>& paths) const;
    // Every accepted file of the folder; with walk, of its sub-folders too (a folder reached twice,
    // through a link, is walked once); with keep, each picture gets the path of its folder below
    // the chosen one as sub-folder ("A\B").
    IntakeResult AddFolder(const std::string& folder, bool walk, bool keep) const;

private:
    void Add(const std::string& path, const std::string& subFolder, IntakeResult& result) const;
    std::string Description(const PictureMetadata& metadata) const;

    IntakeOptions options_;
};

}  // namespace qv::wizard
