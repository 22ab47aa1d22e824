// CCreateFTPFolder: asks for the name of a new folder on the server.
#pragma once

#include <QLineEdit>

#include "my_dlg.h"

namespace qv::publish {

class CCreateFTPFolder : public ui::CMyDlg {
    Q_OBJECT
public:
    explicit CCreateFTPFolder(QWidget* parent = nullptr);

    // The name typed, as OK took it.
    QString name() const { return name_; }
    QLineEdit& edit() { return *edit_; }
    void OnOK();

private:
    QLineEdit* edit_;
    QString name_;
};

}  // namespace qv::publish
