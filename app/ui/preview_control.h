// CMyImage: the wizard's picture control. It shows the picture its PreviewPicture prepared in the
// skin's background colour, framed (a 10-pixel margin and a black line round the picture) or
// not, with a grey outline while highlighted.
#pragma once

#include <QWidget>

#include <string>

#include "preview_picture.h"

namespace qv::ui {

class CMyImage : public QWidget {
    Q_OBJECT
public:
    explicit CMyImage(QWidget* parent = nullptr);

    // The file LoadPicture shows.
    void SetPath(const std::string& path) { path_ = path; }
    const std::string& path() const { return path_; }
    // Loads the file at the control's present size; false (and nothing shown) when it cannot be
    // read.
    bool LoadPicture(bool framed);
    void ClearPicture();
    void SetHighlighted(bool on);

    bool HasPicture() const { return picture_.HasPicture(); }
    bool HasColourCorrection() const { return picture_.HasColourCorrection(); }
    const wizard::PreviewPicture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string path_;
    bool highlighted_ = false;
    wizard::PreviewPicture picture_;
};

}  // namespace qv::ui
