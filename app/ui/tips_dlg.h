// The tip-of-the-day dialog CTipDlg and the about box CAboutDlg.
#pragma once

#include <QLabel>

#include <functional>
#include <memory>

#include "image_button.h"
#include "my_dlg.h"
#include "tips.h"

namespace qv::ui {

class CTipDlg : public CMyDlg {
    Q_OBJECT
public:
    static constexpr int kShowBoxId = 1118;
    static constexpr int kNextTipId = 1001;
    static constexpr int kDoneId = 1;

    // The tips text the program carries: one tip a line, comments as the tips reader skips them.
    static const char* const kTipsText;

    // tips: the tips text, nullopt when there is none.
    explicit CTipDlg(QWidget* parent = nullptr, std::optional<std::string> tips = std::string(kTipsText));

    // Read by the start-up check.
    bool ShowAtStartUp() const { return state_.ShowAtStartUp(); }
    void OnNextTip();
    void OnOK();

    CImageButton& showBox() { return *showBox_; }
    CImageButton& nextTipButton() { return *nextTip_; }
    QString tipText() const { return tip_->text(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowTip();

    wizard::TipOfTheDay state_;
    QLabel* tip_;
    CImageButton* showBox_;
    CImageButton* nextTip_;
    CImageButton* done_;
};

class CAboutDlg : public CMyDlg {
    Q_OBJECT
public:
    static constexpr int kSupportId = 2119;

    // support runs the help menu's online support.
    explicit CAboutDlg(std::function<void()> support, QWidget* parent = nullptr);

    CImageButton& supportButton() { return *support_; }

private:
    CImageButton* support_;
};

}  // namespace qv::ui
