// "Image colors enhancement": brightness, contrast and gamma for red, green, blue or all three,
// and automatic levels, watched in a preview of a scaled copy of the picture.
#pragma once

#include <QDialog>

#include <array>

#include "dib.h"
#include "enhance_session.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lumivo {

class PreviewCtrl;

class EnhanceDlg : public QDialog {
public:
    // picture: the document's (not owned, only read).
    EnhanceDlg(const Dib& picture, QWidget* parent = nullptr);

    // The enhanced picture at full size, after OK.
    Dib Result() const { return session_.Result(); }
    const EnhanceSession& Session() const { return session_; }

    QSlider* Slider(EnhanceSession::Setting setting) const { return sliders_[setting]; }
    QPushButton* ResetButton(EnhanceSession::Setting setting) const { return resets_[setting]; }
    QRadioButton* ChannelButton(int channel) const { return channels_[static_cast<size_t>(channel)]; }
    QPushButton* AutoLevelsButton() const { return autoLevels_; }
    QLabel* Label(EnhanceSession::Setting setting) const { return labels_[setting]; }
    PreviewCtrl* Preview() const { return preview_; }

private:
    void Refresh();

    EnhanceSession session_;
    ToneOperation operation_;
    Dib previewSource_;
    Dib previewOutput_;
    PreviewCtrl* preview_;
    std::array<QRadioButton*, 4> channels_{};
    QSlider* sliders_[3] = {};
    QLabel* labels_[3] = {};
    QPushButton* resets_[3] = {};
    QPushButton* autoLevels_;
    bool refreshing_ = false;
};

}  // namespace lumivo
