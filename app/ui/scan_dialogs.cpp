#include "scan_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "skin.h"

namespace qv::ui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// "Model" over "Vendor · kind" for one source.
QString SourceLine(const twain::SourceIdentity& source) {
    QString model = Text(source.productName.empty() ? source.name : source.productName);
    QStringList details;
    if (!source.manufacturer.empty()) details << Text(source.manufacturer);
    if (!source.productFamily.empty()) details << Text(source.productFamily);
    details << Text(source.name);
    return model + "\n" + details.join(QStringLiteral("  \u00b7  "));
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = Skin::ScaledFont(label->font(), 1.25);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

CSourceSelectDlg::CSourceSelectDlg(const std::vector<twain::SourceIdentity>& sources, const std::string& current,
                                   QWidget* parent)
    : CMyDlg(parent), sources_(sources), list_(new QListWidget(this)) {
    setWindowTitle(tr("Select Source"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);
    layout->addWidget(Heading(tr("Scanners and cameras"), this));
    layout->addWidget(new QLabel(tr("Choose the device to take pictures from:"), this));
    list_->setAlternatingRowColors(true);
    list_->setSpacing(2);
    for (const twain::SourceIdentity& source : sources_) {
        auto* item = new QListWidgetItem(SourceLine(source), list_);
        if (source.name == current) list_->setCurrentItem(item);
    }
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* select = buttons->addButton(tr("&Select"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    select->setDefault(true);
    select->setEnabled(list_->count() > 0);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(420, 300);
}

std::string CSourceSelectDlg::selectedName() const {
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(sources_.size()) ? sources_[row].name : std::string();
}

CScanDlg::CScanDlg(twain::CTwain& twain, QWidget* parent)
    : CMyDlg(parent), twain_(twain), status_(new QLabel(this)), progress_(new QProgressBar(this)), scan_(nullptr) {
    const twain::SourceIdentity& source = twain.CurrentSource();
    setWindowTitle(Text(source.productName.empty() ? source.name : source.productName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(12);
    layout->addWidget(Heading(windowTitle(), this));
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(8);
    for (const twain::SourceSetting& setting : twain.Settings()) {
        QWidget* editor = nullptr;
        if (setting.kind == twain::SourceSetting::Kind::Choice) {
            auto* box = new QComboBox(this);
            for (const std::string& choice : setting.choices)
                box->addItem(Text(choice) + (setting.name == "resolution" ? tr(" dpi") : QString()), Text(choice));
            box->setCurrentIndex(std::max(0, box->findData(Text(setting.value))));
            editor = box;
        } else {
            auto* spin = new QSpinBox(this);
            spin->setRange(setting.minimum, setting.maximum);
            spin->setValue(QString::fromStdString(setting.value).toInt());
            if (setting.name == "resolution") spin->setSuffix(tr(" dpi"));
            editor = spin;
        }
        editor->setMinimumWidth(200);
        form->addRow(Text(setting.title) + ":", editor);
        editors_.emplace_back(setting.name, editor);
    }
    layout->addLayout(form);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(8);
    progress_->hide();
    layout->addWidget(progress_);
    layout->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    scan_ = buttons->addButton(tr("&Scan"), QDialogButtonBox::ActionRole);
    scan_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(scan_, &QPushButton::clicked, this, &CScanDlg::OnScanButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowStatus();
    setMinimumWidth(380);
}

void CScanDlg::OnScanButton() {
    if (twain_.Transferring()) twain_.CancelTransfers();
    else Scan();
}

void CScanDlg::Scan() {
    for (const auto& [name, editor] : editors_) {
        std::string value;
        if (auto* box = qobject_cast<QComboBox*>(editor)) value = box->currentData().toString().toStdString();
        else value = std::to_string(static_cast<QSpinBox*>(editor)->value());
        twain_.ChangeSetting(name, value);
    }
    if (!twain_.ProcessEvent(twain::SourceEvent::TransferReady) || !twain_.Transferring()) return;
    status_->setText(tr("Scanning..."));
    progress_->setValue(0);
    ShowScanning(true);
}

void CScanDlg::ShowProgress(int percent) { progress_->setValue(percent); }

void CScanDlg::ShowTransfersEnded() {
    ShowScanning(false);
    failed_ = twain_.LastStatus() != 0;
    if (!failed_) ++scans_;
    ShowStatus();
}

void CScanDlg::ShowScanning(bool scanning) {
    progress_->setVisible(scanning);
    scan_->setText(scanning ? tr("S&top") : tr("&Scan"));
    for (const auto& [name, editor] : editors_) editor->setEnabled(!scanning);
}

void CScanDlg::ShowStatus() {
    if (failed_ && twain_.LastTransferStopped()) status_->setText(tr("Scan stopped. Press Scan to start again."));
    else if (failed_) status_->setText(tr("The device reports: %1").arg(Text(twain_.LastStatusText())));
    else if (scans_ == 0) status_->setText(tr("Place the picture on the device and press Scan."));
    else status_->setText(tr("Scans taken: %1. Press Scan for another, or Close to finish.").arg(scans_));
}

void CScanDlg::done(int result) {
    twain_.ProcessEvent(twain::SourceEvent::CloseRequest);
    CMyDlg::done(result);
}

std::string QtSourceWindows::SelectSource(const std::vector<twain::SourceIdentity>& sources, const std::string& current) {
    CSourceSelectDlg dialog(sources, current, owner_);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedName() : std::string();
}

void QtSourceWindows::RunSourceDialog(twain::CTwain& twain) {
    CScanDlg dialog(twain, owner_);
    dialog_ = &dialog;
    dialog.exec();
    dialog_ = nullptr;
}

void QtSourceWindows::TransferEventsPosted(twain::CTwain& twain) {
    // On the transferring thread: only a queued call, which Qt drops if the dialog is gone.
    if (dialog_) QMetaObject::invokeMethod(dialog_, [&twain] { twain.DeliverTransferEvents(); }, Qt::QueuedConnection);
}

void QtSourceWindows::OnTransferProgress(int percent) {
    if (dialog_) dialog_->ShowProgress(percent);
}

void QtSourceWindows::OnTransfersEnded() {
    if (dialog_) dialog_->ShowTransfersEnded();
}

}  // namespace qv::ui
