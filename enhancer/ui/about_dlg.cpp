#include "about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialog_layout.h"
#include "hyperlink.h"
#include "icons.h"

namespace lumivo {

namespace {
constexpr char kMakerAddress[] = "https://www.marbrook.example/lumivo";
}

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent), link_(new HyperLink(this)) {
    setWindowTitle(QStringLiteral("About Lumivo"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Lumivo"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version %1 \u2014 photo retoucher of Quivera").arg(QStringLiteral(QUIVERA_VERSION)), this);
    link_->SetColours(QColor(120, 180, 255), QColor(190, 150, 255));
    link_->setText(QString::fromLatin1(kMakerAddress));

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addSpacing(6);
    text->addWidget(link_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    QDialogButtonBox* buttons = DialogButtons(*this, QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

}  // namespace lumivo
