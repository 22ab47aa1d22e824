// "Mail Account Settings": the SMTP server, its port and the sender's address.
#pragma once

#include <QDialog>

#include "composer.h"

class QLineEdit;

namespace postrel {

class CAccountDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAccountDlg(const MailAccount& account, QWidget* parent = nullptr);

    // What the dialog holds; meaningful once it was accepted.
    MailAccount Account() const;

    QLineEdit* serverBox() const { return server_; }
    QLineEdit* portBox() const { return port_; }
    QLineEdit* senderBox() const { return sender_; }

public slots:
    // Refuses a port outside 1 to 64000 and keeps the dialog open.
    void accept() override;

private:
    QLineEdit* server_;
    QLineEdit* port_;
    QLineEdit* sender_;
};

// The account dialog as the first run asks for it.
class AccountDialogEditor : public IAccountEditor {
public:
    bool Edit(MailAccount* account) override;
};

}  // namespace postrel
