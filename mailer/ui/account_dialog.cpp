#include "account_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text.h"
#include "user_prompt.h"

namespace postrel {

namespace {

QLabel* Explanation(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

CAccountDlg::CAccountDlg(const MailAccount& account, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Mail Account Settings");
    auto* group = new QGroupBox("Mail settings", this);
    server_ = new QLineEdit(QString::fromStdString(account.server), group);
    port_ = new QLineEdit(QString::number(account.port), group);
    port_->setMaxLength(5);
    port_->setMaximumWidth(90);
    sender_ = new QLineEdit(QString::fromStdString(account.sender), group);
    server_->setMinimumWidth(280);

    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow("&SMTP Server:", server_);
    form->addRow("Server &port:", port_);
    form->addRow(Explanation("An SMTP server is the server that is used for your outgoing email.\n\nPlease contact "
                             "your system administrator or ISP if you do not know the settings.",
                             group));
    form->addRow("Your &e-mail:", sender_);
    form->addRow(Explanation(
        "Your e-mail address is the address that other people use to send e-mail messages to you.", group));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAccountDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAccountDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

MailAccount CAccountDlg::Account() const {
    MailAccount account;
    account.server = server_->text().trimmed().toStdString();
    account.sender = sender_->text().trimmed().toStdString();
    account.port = qv::ParseInt(port_->text().toStdString()).value_or(0);
    return account;
}

void CAccountDlg::accept() {
    if (!IsValidPort(Account().port)) {
        UserPrompt().Ask("Please enter an integer between 1 and 64000.", PromptButtons::Ok, PromptIcon::Warning);
        port_->setFocus();
        port_->selectAll();
        return;
    }
    QDialog::accept();
}

bool AccountDialogEditor::Edit(MailAccount* account) {
    CAccountDlg dialog(*account);
    if (dialog.exec() != QDialog::Accepted) return false;
    *account = dialog.Account();
    return true;
}

}  // namespace postrel
