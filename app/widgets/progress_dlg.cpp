#include "progress_dlg.h"

#include <QCoreApplication>

#include "skin.h"

namespace qv::ui {

namespace {
constexpr int kCancelImage = 188;
constexpr int kBarColor = 0xFF9933;  // COLORREF of #3399FF
}  // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : CMyDlg(parent) {
    setWindowTitle("Generating album...");
    setWindowModality(Qt::NonModal);
    setFixedSize(380, 132);
    status_ = new CMyStatic(this);
    status_->setObjectName("status1158");
    status_->setGeometry(24, 20, 332, 34);
    bar_ = new CMyProgressCtl(this);
    bar_->setObjectName("bar1159");
    bar_->setGeometry(24, 58, 332, 18);
    cancelButton_ = new CImageButton(kCancelId, this);
    cancelButton_->LoadSkin(kCancelImage, 2, true);
    cancelButton_->move((width() - cancelButton_->width()) / 2, 94);
    connect(cancelButton_, &QAbstractButton::clicked, this, &CProgressDlg::OnCancel);

    bar_->SetRange(0, 100);
    bar_->SetBkColor(Skin::ColorRef(Skin::kBackground));
    bar_->SetStartColor(kBarColor);
    bar_->SetEndColor(kBarColor);
    bar_->SetTextColor(0);
    bar_->SetShowPercent(true);
    bar_->SetPos(0);
    FillWithBackground(status_);
    SetStatusText("Starting...");
}

void CProgressDlg::OnCancel() {
    cancel_ = true;
    hide();
    emit cancelPressed();
}

bool CProgressDlg::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancel_;
}

void CProgressDlg::SetStatusText(const QString& text) {
    status_->SetStaticText(text);
}

void CProgressDlg::Show(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
    cancel_ = false;
    bar_->SetPos(0);
    SetStatusText("Starting...");
    show();
}

void CProgressDlg::Hide() {
    hide();
}

// Generation reports far more often than the bar moves: only a change repaints.
bool CProgressDlg::SetProgress(int percent, const char* text) {
    if (percent != bar_->GetPos()) bar_->SetPos(percent);
    if (text) {
        QString status = QString::fromUtf8(text);
        if (status != status_->text()) SetStatusText(status);
    }
    return PumpMessages();
}

}  // namespace qv::ui
