#include "tips_dlg.h"

#include <QPainter>

#include "controls.h"
#include "shell.h"
#include "skin.h"
#include "string_table.h"

namespace qv::ui {

namespace {

constexpr QSize kTipSize{460, 270};
// The white area of the tip, and the band beside it with the light bulb.
constexpr QRect kTipFrame{16, 16, 428, 190};
constexpr int kBandWidth = 64;

CImageButton* SkinButton(int id, int image, int frames, QWidget* parent) {
    auto* button = new CImageButton(id, parent);
    button->LoadSkin(image, frames, true);
    return button;
}

}  // namespace

CTipDlg::CTipDlg(QWidget* parent, std::optional<std::string> tips) : CMyDlg(parent), state_(std::move(tips)) {
    setWindowTitle("Tip of the Day");
    setFixedSize(kTipSize);
    tip_ = new QLabel(this);
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setGeometry(kTipFrame.left() + kBandWidth + 16, kTipFrame.top() + 50, kTipFrame.width() - kBandWidth - 32,
                      kTipFrame.height() - 60);
    tip_->setStyleSheet("QLabel { color: #2b2f36; background: white; }");
    tip_->setFont(Skin::ScaledFont(tip_->font(), 1.15));

    showBox_ = new CImageButton(kShowBoxId, this);
    showBox_->SetDisabledFrame(true);
    showBox_->LoadSkin(208, 2, true);
    showBox_->SetCheckStyle(true);
    showBox_->SetFocusRect(QRect(QPoint(15, 1), QPoint(134, 16)));
    showBox_->SetCheck(state_.ShowAtStartUp() ? 1 : 0);
    showBox_->setAccessibleName("Show tips at start-up");
    nextTip_ = SkinButton(kNextTipId, 184, 3, this);
    nextTip_->setAccessibleName("Next Tip");
    done_ = SkinButton(kDoneId, 228, 3, this);
    done_->setAccessibleName("Done");
    showBox_->move(kTipFrame.left(), kTipSize.height() - 44);
    done_->move(kTipSize.width() - 16 - done_->width(), kTipSize.height() - 50);
    nextTip_->move(done_->x() - 10 - nextTip_->width(), kTipSize.height() - 50);
    nextTip_->setEnabled(state_.HasTips());

    connect(showBox_, &QAbstractButton::clicked, this, [this] { showBox_->SetCheck(showBox_->GetCheck() ? 0 : 1); });
    connect(nextTip_, &QAbstractButton::clicked, this, &CTipDlg::OnNextTip);
    connect(done_, &QAbstractButton::clicked, this, &CTipDlg::OnOK);
    ShowTip();
}

void CTipDlg::ShowTip() {
    tip_->setText(QString::fromStdString(state_.tip()).trimmed());
}

void CTipDlg::OnNextTip() {
    state_.SetShowAtStartUp(showBox_->GetCheck() != 0);
    state_.NextTip();
    ShowTip();
}

void CTipDlg::OnOK() {
    state_.SetShowAtStartUp(showBox_->GetCheck() != 0);
    accept();
}

void CTipDlg::paintEvent(QPaintEvent* event) {
    CMyDlg::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xd5, 0xd8, 0xdd));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(kTipFrame).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QRect band(kTipFrame.left() + 1, kTipFrame.top() + 1, kBandWidth, kTipFrame.height() - 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xfd, 0xf3, 0xd8));
    painter.drawRoundedRect(band, 5, 5);
    QFont bulb("FontAwesome");
    bulb.setPixelSize(30);
    painter.setFont(bulb);
    painter.setPen(QColor(0xe0, 0xa1, 0x1b));
    painter.drawText(QRect(band.left(), band.top() + 14, band.width(), 40), Qt::AlignCenter, QString(QChar(0xf0eb)));
    QFont heading = font();
    heading.setPixelSize(18);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(QColor(0x1f, 0x3b, 0x5c));
    painter.drawText(QRect(tip_->x(), kTipFrame.top() + 12, tip_->width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(wizard::LoadString(wizard::text::kDidYouKnow)));
}

// --- CAboutDlg

CAboutDlg::CAboutDlg(std::function<void()> support, QWidget* parent) : CMyDlg(parent) {
    setWindowTitle("About Quivera");
    setFixedSize(420, 290);
    auto label = [this](const QString& text, QRect place, int pixels, bool bold, const char* color) {
        auto* each = new QLabel(text, this);
        each->setGeometry(place);
        each->setWordWrap(true);
        QFont font = each->font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        each->setFont(font);
        each->setStyleSheet(QString("QLabel { color: %1; }").arg(color));
        return each;
    };
    label(wizard::kWindowTitle, QRect(24, 24, 372, 30), 22, true, "#1f3b5c");
    label("Professional Edition", QRect(24, 56, 372, 20), 13, false, "#4a5563");
    label("Version 3.5 (build 566)\nCopyright \u00a9 Marbrook. All rights reserved.", QRect(24, 92, 372, 40), 12, false,
          "#2b2f36");
    label("If you have any problems or suggestions while using our product, please contact our technical support "
          "services",
          QRect(24, 140, 372, 40), 12, false, "#2b2f36");
    auto* link = new CHyperLink("www.marbrook.example/quivera", this);
    link->SetURL(QString::fromStdString(wizard::ShellAddresses().news).section("news/", 0, 0));
    link->move(24, 190);
    support_ = new CImageButton(kSupportId, this);
    support_->LoadSkin(210, 3, true);
    support_->setAccessibleName("Support");
    auto* done = SkinButton(1, 228, 3, this);
    done->setAccessibleName("Done");
    done->move(width() - 24 - done->width(), height() - 24 - done->height());
    support_->move(done->x() - 10 - support_->width(), done->y() + (done->height() - support_->height()) / 2);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(support_, &QAbstractButton::clicked, this, [support = std::move(support)] {
        if (support) support();
    });
}

}  // namespace qv::ui
