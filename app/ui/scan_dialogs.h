// The windows of scanners and cameras: the source selection dialog and the scan dialog that an
// enabled source shows, run modally for the TWAIN layer (twain.h).
#pragma once

#include <QDialog>

#include <vector>

#include "my_dlg.h"
#include "twain.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv::ui {

// Lists the sources; the one chosen with Select (or a double click) is selectedName().
class CSourceSelectDlg : public CMyDlg {
    Q_OBJECT
public:
    CSourceSelectDlg(const std::vector<twain::SourceIdentity>& sources, const std::string& current,
                     QWidget* parent = nullptr);
    std::string selectedName() const;

private:
    std::vector<twain::SourceIdentity> sources_;
    QListWidget* list_;
};

// The open source's settings with Scan and Close. Scan hands the settings to the source and
// tells it a transfer is ready; while the source scans, the dialog shows its progress and the
// button stops the scan. Close (or the window's close) asks the source to close.
class CScanDlg : public CMyDlg {
    Q_OBJECT
public:
    explicit CScanDlg(twain::CTwain& twain, QWidget* parent = nullptr);

    // Scan, or Stop while a scan is under way.
    void OnScanButton();
    void ShowProgress(int percent);
    void ShowTransfersEnded();
    int scans() const { return scans_; }

protected:
    void done(int result) override;

private:
    void Scan();
    void ShowStatus();
    void ShowScanning(bool scanning);

    twain::CTwain& twain_;
    std::vector<std::pair<std::string, QWidget*>> editors_;  // setting name, its control
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* scan_;
    int scans_ = 0;
    bool failed_ = false;
};

// Runs those two dialogs over the owner window, and brings the source's transfer events from
// its transferring thread to the scan dialog on the interface thread.
class QtSourceWindows : public twain::SourceWindows {
public:
    explicit QtSourceWindows(QWidget* owner) : owner_(owner) {}
    std::string SelectSource(const std::vector<twain::SourceIdentity>& sources, const std::string& current) override;
    void RunSourceDialog(twain::CTwain& twain) override;
    void TransferEventsPosted(twain::CTwain& twain) override;
    void OnTransferProgress(int percent) override;
    void OnTransfersEnded() override;

private:
    QWidget* owner_;
    // The scan dialog while it runs. Set before any transfer starts and cleared after the
    // dialog's close has joined the last one, so the transferring thread sees it set.
    CScanDlg* dialog_ = nullptr;
};

}  // namespace qv::ui
