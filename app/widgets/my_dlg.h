// CMyDlg: the dialog base of the programs: painted in the skin background colour or over a
// skin image, and, for child panels, passing key releases and commands on to its parent.
#pragma once

#include <QDialog>
#include <QPixmap>

namespace qv::ui {

class CMyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMyDlg(QWidget* parent = nullptr);

    // Pass key releases and commands on to the parent as well (child panels).
    void SetForwardToParent(bool on) { forward_ = on; }
    // Paint the background in the skin colour (the default) or in another colour.
    void SetUseSkinColor(bool on);
    void SetBackgroundColor(const QColor& color);
    // A skin image painted at the top left corner when the skin colour is not used; 0 does nothing.
    void SetBackgroundImage(int imageNumber);
    // Gives a child the dialog's background colour, when the skin colour is used.
    void FillWithBackground(QWidget* child) const;

    // Runs a command: emitted here and, with forwarding, by the parent dialog too.
    void SendCommand(int id);

signals:
    void command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool forward_ = false;
    bool useSkinColor_ = true;
    QColor background_;
    QPixmap image_;
};

}  // namespace qv::ui
