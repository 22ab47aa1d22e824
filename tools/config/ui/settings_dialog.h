// The settings sheet: Themes (the installed plug-ins and their templates), General (the main
// program's picture settings) and FTP (publishing's time-outs and retries). OK and Apply save the
// FTP page, then the General page.
#pragma once

#include <memory>

#include "my_dlg.h"
#include "plugin_catalog.h"
#include "settings_model.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace qv::ui {
class CImageButton;
}  // namespace qv::ui

namespace knobwell {

class ThemesPage : public QWidget {
    Q_OBJECT
public:
    explicit ThemesPage(QWidget* parent = nullptr);
    QTreeWidget* tree() const { return tree_; }
    qv::ui::CImageButton* installButton() const { return install_; }
    qv::ui::CImageButton* uninstallButton() const { return uninstall_; }

    void FillTree();
    void InstallTemplate();
    void UninstallTemplate();
    void InstallPlugin();
    void UninstallPlugin();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();
    // Shows a failure's text; true when the result was a success.
    bool Succeeded(int result);

    std::unique_ptr<PluginCatalog> catalog_;  // made when the page is first shown
    QTreeWidget* tree_;
    qv::ui::CImageButton* install_;
    qv::ui::CImageButton* uninstall_;
};

class GeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit GeneralPage(const GeneralSettings& settings, QWidget* parent = nullptr);
    GeneralSettings Settings() const;
    bool shown() const { return shown_; }

    QSpinBox* quality() const { return quality_; }
    QComboBox* resizing() const { return resizing_; }
    QCheckBox* autoDescriptions() const { return autoDescriptions_; }
    QCheckBox* iptc() const { return iptc_; }
    QCheckBox* exif() const { return exif_; }

signals:
    void Modified();

protected:
    void showEvent(QShowEvent* event) override;

private:
    GeneralSettings settings_;
    bool shown_ = false;
    QSpinBox* quality_;
    QComboBox* resizing_;
    QCheckBox* removeImmediately_;
    QCheckBox* autoDescriptions_;
    QCheckBox* iptc_;
    QCheckBox* exif_;
};

class FtpPage : public QWidget {
    Q_OBJECT
public:
    explicit FtpPage(const FtpSettings& settings, QWidget* parent = nullptr);
    FtpSettings Settings() const;

    QSpinBox* connectionTimeout() const { return connection_; }
    QSpinBox* retries() const { return retries_; }

signals:
    void Modified();

private:
    QCheckBox* passive_;
    QSpinBox* connection_;
    QSpinBox* operations_;
    QSpinBox* retries_;
    QSpinBox* retryDelay_;
};

class SettingsDialog : public qv::ui::CMyDlg {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    ThemesPage* themes() const { return themes_; }
    GeneralPage* general() const { return general_; }
    FtpPage* ftp() const { return ftp_; }
    qv::ui::CImageButton* okButton() const { return ok_; }
    qv::ui::CImageButton* cancelButton() const { return cancel_; }
    qv::ui::CImageButton* applyButton() const { return apply_; }

    // Saves both pages; false, after the message, when a value could not be written.
    bool SaveAllPages();

private:
    SettingsStore store_;
    QTabWidget* pages_;
    ThemesPage* themes_;
    GeneralPage* general_;
    FtpPage* ftp_;
    qv::ui::CImageButton* ok_;
    qv::ui::CImageButton* cancel_;
    qv::ui::CImageButton* apply_;
};

}  // namespace knobwell
