#include "my_dlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "skin.h"

namespace qv::ui {

CMyDlg::CMyDlg(QWidget* parent) : QDialog(parent), background_(Skin::Color(Skin::kBackground)) {
    setWindowTitle(Skin::ApplicationName());
    SetBackgroundColor(background_);
}

void CMyDlg::SetUseSkinColor(bool on) {
    useSkinColor_ = on;
    update();
}

void CMyDlg::SetBackgroundColor(const QColor& color) {
    background_ = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    update();
}

void CMyDlg::SetBackgroundImage(int imageNumber) {
    if (imageNumber == 0) return;
    image_ = Skin::LoadSkinImageOrWarn(imageNumber);
    update();
}

void CMyDlg::FillWithBackground(QWidget* child) const {
    if (!useSkinColor_ || !child) return;
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, background_);
    child->setPalette(palette);
    child->setAutoFillBackground(true);
}

void CMyDlg::SendCommand(int id) {
    emit command(id);
    if (auto* parent = qobject_cast<CMyDlg*>(parentWidget()); forward_ && parent) parent->SendCommand(id);
}

void CMyDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (useSkinColor_) {
        painter.fillRect(rect(), background_);
    } else if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(0, 0, image_);
    }
}

void CMyDlg::keyReleaseEvent(QKeyEvent* event) {
    if (forward_ && parentWidget()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(parentWidget(), &copy);
    }
    QDialog::keyReleaseEvent(event);
}

}  // namespace qv::ui
