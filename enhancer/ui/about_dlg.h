// "About Lumivo": the program's name, version and the maker's web address.
#pragma once

#include <QDialog>

namespace lumivo {

class HyperLink;

class AboutDlg : public QDialog {
public:
    explicit AboutDlg(QWidget* parent = nullptr);
    HyperLink* Link() const { return link_; }

private:
    HyperLink* link_;
};

}  // namespace lumivo
