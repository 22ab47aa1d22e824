// The parameters page CControlsDlg: one row per parameter of the chosen theme (number, range,
// text, list, file, folder, URL, colour, font, slider, separator, and labels for image and
// yes/no), in a panel that scrolls in 30-pixel lines. The page works on a copy of the album's
// parameters and hands it back on Next; the rows are rebuilt only when the album's list changed,
// so what the user typed survives Back and Next.
#pragma once

#include <QScrollBar>

#include <vector>

#include "param_page.h"
#include "property_sheet.h"

namespace qv::ui {

class CControlsDlg : public CBasePage {
    Q_OBJECT
public:
    static constexpr int kPanelId = 1042;
    static constexpr int kFirstInputId = 5000;
    static constexpr int kScrollLine = 30;

    explicit CControlsDlg(wizard::CWizardSession& session, QWidget* parent = nullptr);

    void Layout() override;
    QSize DesignSize() const override { return {578, 498}; }
    bool OnSetActive() override;
    wizard::PageMove OnWizardNext() override;
    // Focuses the first parameter's input.
    void Action1() override;
    // The sheet's mouse wheel: 30 pixels per notch while the panel scrolls.
    void OnMouseWheel(int delta);

    // The input of a parameter (its id + 5000), null when it has none.
    QWidget* Input(int paramId) const;
    // The row's chooser button (Open, Browse, Choose color, Choose font), null when it has none.
    QAbstractButton* ChooserButton(int paramId) const;
    QScrollBar& scrollBar() { return *scroll_; }
    QWidget& panel() { return *panel_; }
    const qv_vector<QVParamInfo>& params() const { return params_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Row {
        int param;  // index in params_
        QWidget* input = nullptr;
        QAbstractButton* button = nullptr;
    };

    void BuildParamControls(const qv_vector<QVParamInfo>& params);
    void CreateParamControl(int index, int labelWidth);
    void Choose(const Row& row);
    wizard::ParamInput InputOf(const Row& row) const;
    void ScrollTo(int position);
    void ScrollIntoView(QWidget* input);

    wizard::CWizardSession& session_;
    qv_vector<QVParamInfo> params_;
    std::vector<Row> rows_;
    bool changed_ = false;  // a chooser changed a value
    QWidget* panel_;
    QWidget* content_;  // the rows, moved up by the scroll position
    QScrollBar* scroll_;
    int nextTop_ = 0;
};

}  // namespace qv::ui
