// CAlbumName: the wizard's text question, asked for an album's name.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "image_button.h"
#include "my_dlg.h"
#include "my_static.h"

namespace qv::ui {

// CAlbumName: asks for an album's name. OK with an empty name says so and ends with -1.
class CAlbumName : public CMyDlg {
    Q_OBJECT
public:
    static constexpr int kEmptyName = -1;

    CAlbumName(const QString& label, QWidget* parent = nullptr);
    void SetName(const QString& name);
    QString name() const { return name_; }
    QLineEdit& edit() { return *edit_; }
    void OnOK();

private:
    CMyStatic* label_;
    QLineEdit* edit_;
    CImageButton* ok_;
    QString name_;
};

// The wizard's text question for the prompt (CQtUserPrompt::SetTextDialog): CAlbumName over parent.
bool AskAlbumName(const QString& label, QString* text, QWidget* parent);

}  // namespace qv::ui
