// CProgressDlg: the modeless progress dialog that long operations (generation, saving a project,
// FTP transfers) drive: a status text, a bar, and Cancel, which sets the cancel flag and hides
// the dialog; its owner destroys it when the operation returns.
#pragma once

#include "image_button.h"
#include "my_dlg.h"
#include "my_static.h"
#include "progress_ctl.h"
#include "user_interaction.h"

namespace qv::ui {

class CProgressDlg : public CMyDlg, public IProgress {
    Q_OBJECT
public:
    static constexpr int kCancelId = 2;

    explicit CProgressDlg(QWidget* parent = nullptr);

    // Sets the cancel flag and hides the dialog.
    void OnCancel();
    // Dispatches every waiting event of the thread; true when the user cancelled.
    bool PumpMessages() override;
    void SetStatusText(const QString& text);
    bool cancelled() const { return cancel_; }

    // IProgress: what the core drives. Show resets the dialog for a new operation.
    void Show(const std::string& title) override;
    void Hide() override;
    bool SetProgress(int percent, const char* text) override;

    CMyProgressCtl& bar() { return *bar_; }
    CMyStatic& status() { return *status_; }
    CImageButton& cancelButton() { return *cancelButton_; }

signals:
    // Cancel was pressed (for owners whose work runs on another thread).
    void cancelPressed();

protected:
    void reject() override { OnCancel(); }

private:
    CImageButton* cancelButton_;
    CMyStatic* status_;
    CMyProgressCtl* bar_;
    bool cancel_ = false;
};

}  // namespace qv::ui
