// A text that opens a web address when clicked: link, visited and hover colours, underlined,
// sized to its text, with the address as its tooltip and a hand cursor.
#pragma once

#include <QColor>
#include <QLabel>

namespace lumivo {

class HyperLink : public QLabel {
public:
    explicit HyperLink(QWidget* parent = nullptr);

    // An empty address is taken from the text, an empty text shows the address.
    void SetAddress(const QString& address);
    QString Address() const { return address_; }
    // An invalid hover colour means the palette's highlight.
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover = QColor());
    void SetVisited(bool visited);
    bool Visited() const { return visited_; }
    void SetUnderline(bool underline);
    void SetFitToText(bool fit);
    void setText(const QString& text);

    // Opens the address in the browser; on failure beeps and says so.
    bool Open();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Restyle();
    void Fit();

    QColor link_{0, 0, 238};
    QColor visitedColour_{85, 26, 139};
    QColor hover_;
    bool hovering_ = false;
    bool visited_ = false;
    bool underline_ = true;
    bool fit_ = true;
    QString address_;
};

}  // namespace lumivo
