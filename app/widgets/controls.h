// The small controls of the programs with windows: a folder browser with extra check boxes, a
// flat combo box, a colour swatch, a hyperlink, a focus-forwarding static, a number edit with a
// range, a tree that passes the mouse wheel to its parent, a section caption with etched lines
// and a centred text panel.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

#include <vector>

class QCheckBox;

namespace qv::ui {

// A folder browser: the toolkit's folder dialog with check boxes of the caller's below it.
class CBrowseForFolderDlg {
public:
    CBrowseForFolderDlg(const QString& title, QWidget* owner);

    void SetInitialFolder(const QString& folder) { initialFolder_ = folder; }
    void AddCheckBox(bool initialState, const QString& text);
    // 1 when a folder was chosen, 2 when the browser was cancelled.
    int DoModal();
    QString GetFolderPath() const { return chosen_; }
    // The state of each extra check box after the dialog closed, in the order they were added.
    bool CheckBoxState(size_t index) const { return boxes_.at(index).state; }

    // Called when the browser is built and before it runs (tests reach the dialog here).
    std::function<void(QFileDialog&)> onInitialized;

private:
    struct Box {
        bool state;
        QString text;
    };
    QString title_;
    QPointer<QWidget> owner_;
    QString initialFolder_;
    QString chosen_;
    std::vector<Box> boxes_;
};

// A combo box with a flat two-line border in the skin colours instead of the sunken edge: the
// inner line in the skin's field border colour, in its label colour while hovered or focused.
class CCJFlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCJFlatComboBox(QWidget* parent = nullptr);
    bool hovering() const { return underMouse(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A colour swatch: a plain filled rectangle, or with a text a bordered one with the text
// right-aligned at a point.
class CColorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);
    void SetColor(const QColor& color);
    void SetTextColor(const QColor& color);
    // The point is in the parent's coordinates; the text ends there.
    void SetText(const QString& text, QPoint point, const QFont& font);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{0xC0, 0xC0, 0xC0};
    QColor textColor_{Qt::black};
    QString text_;
    QPoint point_;
    QFont font_;
};

// A hyperlink: an underlined text in the link colour that opens its address when clicked.
class CHyperLink : public QWidget {
    Q_OBJECT
public:
    explicit CHyperLink(const QString& text, QWidget* parent = nullptr);
    void SetURL(const QString& address);
    QString url() const { return url_; }
    bool visited() const { return visited_; }
    bool hovering() const { return underMouse(); }
    // Opens an address: the shell's result (above 32 when opened).
    static int GotoURL(const QString& address);
    // The message for a failed opening: "Unable to open hyperlink:\n\n" and the result's text.
    static QString FailureText(int result);

    QSize sizeHint() const override;

signals:
    void failed(int result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Fit();

    QString text_;
    QString url_;
    bool visited_ = false;
};

// A static that hands the focus it receives to another window.
class CMaskStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMaskStatic(QWidget* parent = nullptr);
    void SetFocusTarget(QWidget* target) { target_ = target; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointer<QWidget> target_;
};

// A number edit: when it loses the focus its blanks go, and a number outside the range says so
// and takes the focus back.
class CMyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMyEdit(QWidget* parent = nullptr);
    void SetRange(int minimum, int maximum);
    // The leading digits of a text as a number, 0 when there are none.
    static int LeadingNumber(const QString& text);
    // The text without blanks and non-breaking spaces, cut to 99 characters first.
    static QString WithoutBlanks(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 0;
};

// A tree that passes every mouse wheel turn to its parent before scrolling itself.
class CMyTreeCtl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CMyTreeCtl(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A section caption drawn engraved, between two etched lines.
class CSeparatorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CSeparatorStatic(const QString& caption, QWidget* parent = nullptr);
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A panel with one line of text centred in it.
class CStaticText : public QWidget {
    Q_OBJECT
public:
    explicit CStaticText(QWidget* parent = nullptr);
    void SetText(const QString& text) { text_ = text; update(); }
    void SetTextColor(const QColor& color) { color_ = color; update(); }
    void SetTextFont(const QFont& font) { textFont_ = font; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_{Qt::black};
    QFont textFont_;
};

}  // namespace qv::ui
