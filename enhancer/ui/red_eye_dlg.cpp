#include "red_eye_dlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "color_static.h"
#include "dlg_toolbar.h"
#include "icons.h"
#include "dialog_layout.h"

namespace lumivo {

namespace {

Bgr ToBgr(const QColor& colour) {
    return Bgr{static_cast<uint8_t>(colour.blue()), static_cast<uint8_t>(colour.green()), static_cast<uint8_t>(colour.red())};
}

}  // namespace

void RedEyeOperation::DrawOverlay(QPainter& painter) {
    if (!control_.ShowsBrush()) return;
    const double radius = control_.brush.size * control_.Zoom() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A dark and a light ring, visible on any picture.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawEllipse(control_.MousePosition(), radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawEllipse(control_.MousePosition(), radius, radius);
}

RedEyeCtrl::RedEyeCtrl(QWidget* parent) : PreviewCtrl(parent), operation_(*this) {
    DlgToolBar* bar = ToolBar();
    bar->addSeparator();
    dragImage_ = bar->addAction(ToolIcon(Tool::Hand), QStringLiteral("Drag image"), this, [this] { SetBrushMode(false); });
    useBrush_ = bar->addAction(ToolIcon(Tool::Brush), QStringLiteral("Use brush"), this, [this] { SetBrushMode(true); });
    bar->addSeparator();
    undo_ = bar->addAction(ToolIcon(Tool::Undo), QStringLiteral("Undo"), this, [this] { Undo(); });
    redo_ = bar->addAction(ToolIcon(Tool::Redo), QStringLiteral("Redo"), this, [this] { Redo(); });
    for (QAction* action : {dragImage_, useBrush_}) action->setCheckable(true);
    DrawingWindow()->setMouseTracking(true);
    UpdateToolButtons();
}

void RedEyeCtrl::SetPicture(Dib* pixels) {
    pixels_ = pixels;
    InitPreview(pixels, nullptr, &operation_, true);
}

void RedEyeCtrl::UpdateToolButtons() {
    useBrush_->setEnabled(!pickMode_);
    dragImage_->setEnabled(!pickMode_);
    useBrush_->setChecked(brushMode_ && !temporaryDrag_);
    dragImage_->setChecked(!brushMode_ || temporaryDrag_);
    undo_->setEnabled(history_.CanUndo() && !pickMode_);
    redo_->setEnabled(history_.CanRedo() && !pickMode_);
    QWidget* canvas = DrawingWindow();
    if (pickMode_)
        canvas->setCursor(Qt::CrossCursor);
    else if (brushMode_ && !temporaryDrag_)
        canvas->setCursor(Qt::BlankCursor);  // the brush circle stands for the cursor
    else
        canvas->setCursor(Qt::OpenHandCursor);
}

void RedEyeCtrl::SetBrushMode(bool on) {
    brushMode_ = on;
    UpdateToolButtons();
    Repaint(false);
}

void RedEyeCtrl::SetTemporaryDrag(bool on) {
    temporaryDrag_ = on;
    UpdateToolButtons();
    Repaint(false);
}

void RedEyeCtrl::SetPickMode(bool on) {
    pickMode_ = on;
    UpdateToolButtons();
}

void RedEyeCtrl::Undo() {
    if (!history_.CanUndo() || !pixels_ || painting_) return;
    history_.UndoStroke(*pixels_);
    PictureChanged();
    UpdateToolButtons();
}

void RedEyeCtrl::Redo() {
    if (!history_.CanRedo() || !pixels_ || painting_) return;
    history_.RedoStroke(*pixels_);
    PictureChanged();
    UpdateToolButtons();
}

void RedEyeCtrl::Stamp(QPointF mouse, bool begin) {
    const QPointF scroll = ScrollOffset();
    const PicturePoint point = PicturePointUnder(mouse.x(), mouse.y(), scroll.x(), scroll.y(), Zoom(), pixels_->height(), brush.size);
    if (begin)
        history_.BeginStroke(*pixels_, brush.size, point.column, point.row);
    else
        history_.ExtendStroke(point.column, point.row, brush.size);
    StampBrush(brush, *pixels_, point.column, point.row);
    PictureChanged();
}

bool RedEyeCtrl::CanvasMouse(QMouseEvent* event) {
    if (!pixels_ || pixels_->Empty()) return false;
    const QPointF mouse = event->position();
    if (pickMode_) {
        if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton) return true;
        const QColor colour = ColourAt(DrawingWindow()->mapTo(this, mouse.toPoint()));
        if (colour.isValid()) {
            brush.customColour = ToBgr(colour);
            if (onColourPicked) onColourPicked(colour);
        }
        SetPickMode(false);
        return true;
    }
    if (!brushMode_ || temporaryDrag_) return false;
    const QRect area = DrawingWindow()->rect();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->button() != Qt::LeftButton) return true;
            mouse_ = mouse;
            // The stroke holds the mouse until the button is released, wherever that happens.
            DrawingWindow()->grabMouse();
            painting_ = true;
            Stamp(mouse, true);
            return true;
        case QEvent::MouseMove: {
            inside_ = area.contains(mouse.toPoint());
            mouse_ = mouse;
            const double r = static_cast<int>(brush.size * Zoom());
            const bool whole = area.contains(QPointF(mouse.x() - r, mouse.y()).toPoint()) && area.contains(QPointF(mouse.x() + r, mouse.y()).toPoint()) &&
                               area.contains(QPointF(mouse.x(), mouse.y() - r).toPoint()) && area.contains(QPointF(mouse.x(), mouse.y() + r).toPoint());
            if (painting_ && whole)
                Stamp(mouse, false);
            else
                Repaint(false);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (event->button() != Qt::LeftButton || !painting_) return true;
            painting_ = false;
            DrawingWindow()->releaseMouse();
            history_.EndStroke(*pixels_);
            UpdateToolButtons();
            Repaint(false);
            return true;
        default: return false;
    }
}

RedEyeDlg::RedEyeDlg(const Dib& picture, QWidget* parent)
    : QDialog(parent),
      working_(picture.Clone()),
      control_(new RedEyeCtrl(this)),
      size_(new QSlider(Qt::Horizontal, this)),
      sharpness_(new QSlider(Qt::Horizontal, this)),
      eyeColour_(new QSlider(Qt::Horizontal, this)),
      sizeLabel_(new QLabel(this)),
      sharpnessLabel_(new QLabel(this)),
      eye_(new QRadioButton(this)),
      custom_(new QRadioButton(QStringLiteral("Custom brush color"), this)),
      swatch_(new ColorStatic(this)),
      swatchBar_(new DlgToolBar(this)) {
    setWindowTitle(QStringLiteral("Red eye editing"));
    control_->setMinimumSize(520, 400);
    struct Range {
        QSlider* slider;
        int low, high, start;
    };
    for (const Range& r : {Range{size_, 4, 100, 20}, {sharpness_, 0, 100, 50}, {eyeColour_, 0, 100, 100}}) {
        r.slider->setRange(r.low, r.high);
        r.slider->setPageStep(10);
        r.slider->setValue(r.start);
        connect(r.slider, &QSlider::valueChanged, this, [this] { SlidersChanged(); });
    }
    swatch_->setFixedSize(40, 22);
    swatchBar_->setIconSize(QSize(16, 16));
    pickPalette_ = swatchBar_->addAction(ToolIcon(Tool::Palette), QStringLiteral("Pick color from palette"), this, [this] {
        const QColor chosen = QColorDialog::getColor(swatch_->Color(), this, QStringLiteral("Brush color"));
        if (!chosen.isValid()) return;
        swatch_->SetColor(chosen);
        control_->brush.customColour = ToBgr(chosen);
    });
    pickImage_ = swatchBar_->addAction(ToolIcon(Tool::Picker), QStringLiteral("Pick color from image"), this,
                                       [this] { control_->SetPickMode(true); });
    pickImage_->setCheckable(true);
    swatchBar_->SetUpdateHandler([this] {
        pickPalette_->setEnabled(custom_->isChecked());
        pickImage_->setEnabled(custom_->isChecked());
        pickImage_->setChecked(control_->PickMode());
    });
    control_->onColourPicked = [this](QColor colour) { swatch_->SetColor(colour); };
    auto* modes = new QButtonGroup(this);
    modes->addButton(eye_);
    modes->addButton(custom_);
    eye_->setChecked(true);
    connect(eye_, &QRadioButton::toggled, this, [this](bool on) { SetCustomMode(!on); });

    auto* brushBox = new QGroupBox(QStringLiteral("Brush"), this);
    auto* brushGrid = new QVBoxLayout(brushBox);
    brushGrid->addWidget(sizeLabel_);
    brushGrid->addWidget(size_);
    brushGrid->addWidget(sharpnessLabel_);
    brushGrid->addWidget(sharpness_);
    auto* colourBox = new QGroupBox(QStringLiteral("Color"), this);
    auto* colourGrid = new QVBoxLayout(colourBox);
    colourGrid->addWidget(eye_);
    colourGrid->addWidget(eyeColour_);
    colourGrid->addSpacing(6);
    colourGrid->addWidget(custom_);
    auto* swatchRow = new QHBoxLayout;
    swatchRow->addSpacing(20);
    swatchRow->addWidget(swatch_);
    swatchRow->addWidget(swatchBar_);
    swatchRow->addStretch(1);
    colourGrid->addLayout(swatchRow);

    QDialogButtonBox* buttons = LayOutPictureDialog(*this, control_, {brushBox, colourBox});
    QPushButton* tips = buttons->addButton(QStringLiteral("Tips"), QDialogButtonBox::HelpRole);
    connect(tips, &QPushButton::clicked, this, [this] { ToggleTips(); });
    control_->SetPicture(&working_);
    SetCustomMode(false);
    SlidersChanged();
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void RedEyeDlg::SlidersChanged() {
    control_->brush.size = size_->value();
    control_->brush.eyeColour = eyeColour_->value() / 100.0;
    control_->brush.sharpness = sharpness_->value();
    sizeLabel_->setText(QStringLiteral("Brush size: %1").arg(size_->value() - 1));
    eye_->setText(QStringLiteral("Adjust eye color"));
    sharpnessLabel_->setText(QStringLiteral("Brush sharpness: %1").arg(sharpness_->value()));
    control_->Repaint(false);
}

void RedEyeDlg::SetCustomMode(bool custom) {
    control_->brush.customMode = custom;
    eyeColour_->setEnabled(!custom);
    if (!custom) control_->SetPickMode(false);
    swatchBar_->UpdateButtons();
}

void RedEyeDlg::ToggleTips() {
    if (tips_) {
        tips_->close();
        tips_->deleteLater();
        tips_ = nullptr;
        return;
    }
    tips_ = new QWidget(this, Qt::Tool);
    tips_->setWindowTitle(QStringLiteral("Tips"));
    auto* layout = new QVBoxLayout(tips_);
    for (const char* hint : {"Hold Space to drag the picture while the brush is chosen.",
                             "Press Z to undo a stroke and X to redo it.",
                             "Turn the mouse wheel to make the brush larger or smaller."})
        layout->addWidget(new QLabel(QString::fromLatin1(hint), tips_));
    tips_->adjustSize();
    tips_->move(mapToGlobal(QPoint(width(), 0)));
    tips_->show();
}

bool RedEyeDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space) {
                if (!key->isAutoRepeat()) control_->SetTemporaryDrag(event->type() == QEvent::KeyPress);
                return true;
            }
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Z) control_->Undo();
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_X) control_->Redo();
            break;
        }
        case QEvent::Wheel: {
            const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
            size_->setValue(size_->value() + notches * 2);
            return true;
        }
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace lumivo
