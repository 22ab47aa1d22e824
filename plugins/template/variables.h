// The variable pass: #...# variables that stand for the pictures of the current pass and for the
// album's pages. A variable names its picture by the number at its end (#NAME2# is the third
// picture of the pass):
//   #IMGn#          the picture's file in the album (src/<index>.<ext>, copied there once)
//   #NAMEn#, #FOLDERn#, #DESCRIPTIONn#   its title, sub-folder and description, flattened (the
//                   description's line breaks become <br/>; Corvane keeps them)
//   #INDEXn#        its position in the album
//   #UNIQIDn#       its content fingerprint
//   #INFO...n#      width, height or filesize
//   #EXIF...n#      date, time, comment, iso, camera, model, focallength, shutter, flash,
//                   aperture, or custom(<tag>): EXIF texts, flattened and HTML-escaped
//   #<PAGE>...#     another page: the page of picture n (#DETAIL3#), or on that page itself the
//                   page of a pass (#GALLERY+1#, #gallery--, #GALLERY5#)
//
// Sizes, file sizes, fingerprints and EXIF texts are read once per picture, from the picture's
// header and metadata only (of a JPEG, the segments before its picture data), through an image of
// the host's graphic processor. Variables that the values of a round bring in (a title "#NAME0#")
// wait for the next round, so a round ends; after the last round they stay as they are.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "page_walk.h"
#include "plain_image.h"
#include "template_description.h"

namespace qv::tmpl {

class GenerationContext;

// Classes of variables, as ClassifyVariable answers them.
enum VariableClass : int {
    kPictureFile = 0,
    kPictureTitle = 1,
    kPictureFolder = 2,
    kPictureDescription = 3,
    kPageFile = 4,
    kAlbumPosition = 5,
    kPictureInfo = 6,
    kExifText = 7,
    kFingerprint = 8,
    kNotVariable = 9,
};

// The number at a variable's end; 0 for a variable ending in "+" or "-", else -1. Numbers beyond
// the int range count as the largest int.
int ParseImageNumber(std::string_view variable);
// The text with double quotes, line feeds, tabs and carriage returns turned into blanks.
std::string FlattenPictureText(std::string_view text);
// The number of the pass that a variable of the current page names (GALLERY+1, gallery--,
// GALLERY5), counted from passNumber; false when it names none.
bool ResolvePageNumber(std::string_view variable, int passNumber, int* number);

// The words variables begin with: the fixed ones and the template's page names (a page's Path up
// to its first ".", upper-cased).
class VariableVocabulary {
public:
    explicit VariableVocabulary(const std::vector<TemplatePage>& pages);

    // The class of a variable (the text between its two "#") and its picture number.
    int ClassifyVariable(std::string_view variable, int* number) const;
    // The "#" that opens and the "#" that closes the next variable: for each word in turn, its
    // first occurrence after a "#" that is a variable with a number.
    bool FindNextVariable(std::string_view text, size_t* start, size_t* end) const;
    // "#" and each word, in the order FindNextVariable tries them.
    const std::vector<std::string>& Openers() const { return openers_; }

private:
    std::vector<std::string> pageNames_;  // upper-cased
    std::vector<std::string> openers_;    // "#" and each word, in the order of search
};

// One round of the variable pass over a text: its variables one after the other, each the one
// FindNextVariable finds in the text as the replacements before left it. What a replacement puts
// in is never read again in the round, and nothing on either side of it joins across it. Finding
// a variable takes a few look-ups per word, not a scan of the text.
class CVariableRound {
public:
    CVariableRound(const VariableVocabulary& vocabulary, std::string text);

    // The next variable: the positions of its two "#" in the round's first text; false when no
    // variable is left.
    bool Next(size_t* start, size_t* end);
    // The text between the two "#" of a variable as it reads now, values put in included.
    std::string Between(size_t start, size_t end) const;
    // The variable from start to end, as Next gave them, is replaced by value.
    void Replace(size_t start, size_t end, std::string value);
    // The text's size and the text as they are now.
    size_t Size() const { return size_; }
    std::string Text() const;

private:
    struct Replacement {
        size_t End;  // the closing "#"
        std::string Value;
    };
    // Whether a position in [from, to) was replaced.
    bool AnyReplaced(size_t from, size_t to) const;
    // The index into hashes_ of the first "#" at or after position from that was not replaced;
    // hashes_.size() for none.
    size_t NextHash(size_t from);
    // The text from position from to position to as it reads now, values put in included.
    std::string Reading(size_t from, size_t to) const;

    const std::vector<std::string>& openers_;
    const std::string text_;
    std::vector<std::vector<size_t>> occurrences_;  // of each opener, in order
    std::vector<size_t> firsts_;                    // each opener's first occurrence not replaced
    std::vector<size_t> hashes_;                    // positions of every "#"
    std::vector<size_t> nextHash_;                  // a "#" replaced leads to a later one
    std::map<size_t, Replacement> replaced_;        // by start; disjoint
    size_t size_;
};

class CVariablePass final : public ITextPass {
public:
    explicit CVariablePass(GenerationContext& context);

    bool Apply(std::string& text, size_t limit) override;

private:
    // What the pass learnt about one album picture.
    struct PictureFacts {
        bool Copied = false;
        std::optional<std::string> Fingerprint;
        bool Examined = false;
        bool Readable = false;
        int Width = 0;
        int Height = 0;
        std::optional<int64_t> FileSize;
        std::map<int, std::string> ExifTexts;
    };

    std::string VariableValue(int variableClass, std::string_view variable, int number, const std::string& text);
    std::string PictureFileValue(const QVImageInfo& picture);
    std::string PageFileValue(std::string_view variable, int number, const std::string& text);
    std::string InfoValue(std::string_view variable, int index);
    std::string ExifValue(std::string_view variable, int index);
    // The facts of a real picture, its header read on first use; null when it cannot be read.
    PictureFacts* ReadablePicture(int index);
    // The loaded picture for its EXIF tags, loading it again when another one was loaded since;
    // the host's graphic processor loads it.
    IPlainImage* LoadedPicture(int index);
    void ReleaseLoadedPicture();

    GenerationContext& context_;
    VariableVocabulary vocabulary_;
    std::unordered_map<int, PictureFacts> facts_;  // by album index
    ImageRef loaded_;
    int loadedIndex_ = -1;
};

}  // namespace qv::tmpl
