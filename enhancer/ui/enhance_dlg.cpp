#include "enhance_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

#include "dialog_layout.h"
#include "preview_ctrl.h"
#include "transform.h"

namespace lumivo {

namespace {

// The preview works on a copy whose larger side is at most this, so it follows a slider at once.
constexpr int kPreviewSide = 1024;

Dib PreviewCopy(const Dib& picture) {
    const int side = std::max(picture.width(), picture.height());
    if (side <= kPreviewSide) return picture.Clone();
    const double scale = static_cast<double>(kPreviewSide) / side;
    Dib copy;
    if (!TransformDib(picture, Matrix2x2{scale, 0, 0, scale}, &copy)) return picture.Clone();
    return copy;
}

}  // namespace

EnhanceDlg::EnhanceDlg(const Dib& picture, QWidget* parent)
    : QDialog(parent),
      session_(picture),
      operation_(session_),
      previewSource_(PreviewCopy(picture)),
      previewOutput_(previewSource_.Clone()),
      preview_(new PreviewCtrl(this)),
      autoLevels_(new QPushButton(this)) {
    setWindowTitle(QStringLiteral("Image colors enhancement"));
    preview_->setMinimumSize(460, 360);

    auto* channelBox = new QGroupBox(QStringLiteral("Channel"), this);
    auto* channelRow = new QHBoxLayout(channelBox);
    auto* group = new QButtonGroup(this);
    struct Choice {
        const char* text;
        int channel;
    };
    for (const Choice& c : {Choice{"&Red", 2}, {"&Green", 1}, {"&Blue", 0}, {"&All", kAllChannels}}) {
        auto* button = new QRadioButton(QString::fromLatin1(c.text), channelBox);
        channels_[static_cast<size_t>(c.channel)] = button;
        group->addButton(button, c.channel);
        channelRow->addWidget(button);
    }
    channels_[kAllChannels]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int channel) {
        session_.SelectChannel(channel);
        Refresh();
    });

    auto* settingsBox = new QGroupBox(QStringLiteral("Adjustments"), this);
    auto* grid = new QGridLayout(settingsBox);
    for (int k = 0; k < 3; ++k) {
        const auto setting = static_cast<EnhanceSession::Setting>(k);
        labels_[k] = new QLabel(settingsBox);
        sliders_[k] = new QSlider(Qt::Horizontal, settingsBox);
        sliders_[k]->setRange(-100, 100);
        sliders_[k]->setPageStep(10);
        sliders_[k]->setMinimumWidth(220);
        resets_[k] = new QPushButton(QStringLiteral("Reset"), settingsBox);
        grid->addWidget(labels_[k], 2 * k, 0, 1, 2);
        grid->addWidget(sliders_[k], 2 * k + 1, 0);
        grid->addWidget(resets_[k], 2 * k + 1, 1);
        connect(sliders_[k], &QSlider::valueChanged, this, [this, setting](int value) {
            if (refreshing_) return;
            session_.SetSlider(setting, value);
            Refresh();
        });
        connect(resets_[k], &QPushButton::clicked, this, [this, setting] {
            session_.Reset(setting);
            Refresh();
        });
    }
    connect(autoLevels_, &QPushButton::clicked, this, [this] {
        session_.ToggleAutoLevels();
        Refresh();
    });

    LayOutPictureDialog(*this, preview_, {channelBox, settingsBox, autoLevels_});
    preview_->InitPreview(&previewSource_, &previewOutput_, &operation_, true);
    Refresh();
}

void EnhanceDlg::Refresh() {
    refreshing_ = true;
    for (int k = 0; k < 3; ++k) {
        const auto setting = static_cast<EnhanceSession::Setting>(k);
        sliders_[k]->setValue(session_.SliderPosition(setting));
        labels_[k]->setText(QString::fromStdString(session_.Label(setting)));
    }
    refreshing_ = false;
    autoLevels_->setText(QString::fromStdString(session_.AutoLevelsButtonText()));
    preview_->Repaint(true);
}

}  // namespace lumivo
