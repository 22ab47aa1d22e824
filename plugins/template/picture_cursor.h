// CPixwright: the picture cursor that hands the pages of a run their pictures. A page is written
// in passes; each pass starts after the highest picture the passes before it used, so that every
// picture is shown once. Positions past the album's last picture give the template's placeholder
// (EmptyPhoto) or, without one, the last picture again.
#pragma once

#include <string>

#include "qv_types.h"

namespace qv::tmpl {

class CPixwright {
public:
    // The album's pictures in album order, fixed for the run.
    CPixwright(qv_vector<QVImageInfo> pictures, std::string placeholder);
    virtual ~CPixwright() = default;

    // A new page: the first pass starts at the first picture, nothing used yet.
    void BeginPage();
    // Moves the pass start past the highest picture used; false when no picture is left.
    bool NextPass();
    // Pictures after the highest one used; 0 once a request ran past the last picture.
    int Remaining() const;
    int PassStart() const { return passStart_; }
    int PictureCount() const { return count_; }
    const std::string& Placeholder() const { return placeholder_; }

    // The picture at a position counted from the pass start. Past the last picture: with a
    // placeholder an empty record whose index is minus the position, else the last picture.
    // False (out's index 0) for a negative position.
    bool Fetch(int position, QVImageInfo* out);

    // How far the run got through the album, 0 to 100: the highest picture handed out, kept
    // from page to page until a page reached the last picture.
    int Progress() const;

private:
    qv_vector<QVImageInfo> pictures_;
    int count_;
    std::string placeholder_;
    int passStart_ = 0;
    int highestUsed_ = -1;
    bool wrapped_ = false;
    int highestHandedOut_ = -1;
};

}  // namespace qv::tmpl
