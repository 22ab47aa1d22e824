#include "hyperlink.h"

#include <QApplication>
#include <QMouseEvent>

#include "process.h"
#include "user_prompt.h"

namespace lumivo {

namespace {
constexpr char kCannotOpen[] = "Unable to open hyperlink:\n\n";
}

HyperLink::HyperLink(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    Restyle();
}

void HyperLink::SetAddress(const QString& address) {
    address_ = address;
    if (address_.isEmpty()) address_ = text();
    if (text().isEmpty()) QLabel::setText(address_);
    setToolTip(address_);
    Fit();
}

void HyperLink::setText(const QString& text) {
    QLabel::setText(text);
    if (address_.isEmpty()) SetAddress(QString());
    Fit();
}

void HyperLink::SetColours(const QColor& link, const QColor& visited, const QColor& hover) {
    link_ = link;
    visitedColour_ = visited;
    hover_ = hover;
    Restyle();
}

void HyperLink::SetVisited(bool visited) {
    visited_ = visited;
    Restyle();
}

void HyperLink::SetUnderline(bool underline) {
    underline_ = underline;
    QFont f = font();
    f.setUnderline(underline_);
    setFont(f);
    Fit();
}

void HyperLink::SetFitToText(bool fit) {
    fit_ = fit;
    Fit();
}

void HyperLink::Restyle() {
    const QColor colour = hovering_ ? (hover_.isValid() ? hover_ : palette().color(QPalette::Highlight))
                                    : visited_ ? visitedColour_ : link_;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    QFont f = font();
    f.setUnderline(underline_);
    setFont(f);
}

void HyperLink::Fit() {
    if (!fit_) return;
    const QSize size = fontMetrics().size(Qt::TextSingleLine, text());
    resize(size.width() + 2, std::max(size.height(), height()));
    setMinimumSize(size.width() + 2, size.height());
}

bool HyperLink::Open() {
    if (qv::ShellOpen(address_.toStdString())) {
        SetVisited(true);
        return true;
    }
    QApplication::beep();
    UserPrompt().Ask(kCannotOpen + address_.toStdString(), PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

void HyperLink::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    Restyle();
    QLabel::enterEvent(event);
}

void HyperLink::leaveEvent(QEvent* event) {
    hovering_ = false;
    Restyle();
    QLabel::leaveEvent(event);
}

void HyperLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Open();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace lumivo
