#include "print_picture.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include "dialog_layout.h"
#include "hyperlink.h"
#include "levels.h"
#include "printing.h"

namespace lumivo {

namespace {
constexpr char kOmbrelAddress[] = "https://www.marbrook.example/ombrel";
}

bool PrintPicture(QPrinter& printer, const Dib& picture) {
    if (picture.Empty()) return false;
    QImage image(picture.width(), picture.height(), QImage::Format_RGBA8888);
    DibToRgba(picture, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    const PrintPlacement placement =
        PlaceOnPage(picture.width(), picture.height(), printer.logicalDpiX(), printer.logicalDpiY(), page.width(), page.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, placement.width, placement.height), image);
    return painter.end();
}

NoPrinterDlg::NoPrinterDlg(QWidget* parent)
    : QDialog(parent), link_(new HyperLink(this)), dontShow_(new QCheckBox(QStringLiteral("Don't show this message again"), this)) {
    setWindowTitle(QStringLiteral("Note"));
    link_->SetColours(QColor(120, 180, 255), QColor(190, 150, 255));
    link_->SetAddress(QString::fromLatin1(kOmbrelAddress));
    link_->setText(QStringLiteral("Marbrook Ombrel"));
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(new QLabel(QStringLiteral("to use  "), this));
    line->addWidget(link_);
    line->addStretch(1);
    QDialogButtonBox* buttons = DialogButtons(*this, QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->addWidget(new QLabel(QStringLiteral("To get high quality printing we recommend you"), this));
    layout->addLayout(line);
    layout->addSpacing(10);
    layout->addWidget(dontShow_);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void NoPrinterDlg::accept() {
    SwitchPrintNoteOff(dontShow_->isChecked());
    QDialog::accept();
}

}  // namespace lumivo
