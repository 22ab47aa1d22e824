// CAlbumProp: shows a saved album's properties (name, theme, plug-in, number of pictures, album
// folder, project file, Favourites entry), each empty one as "N/A". It only shows; Done closes it.
#pragma once

#include <QLineEdit>

#include "album.h"
#include "image_button.h"
#include "my_dlg.h"
#include "my_static.h"

namespace qv::ui {

class CAlbumProp : public CMyDlg {
    Q_OBJECT
public:
    static constexpr const char* kMissing = "N/A";

    // plugin: the text shown for the album's plug-in (its name, or its id when it is not installed).
    CAlbumProp(const AlbumFileInfo& info, const QString& plugin, QWidget* parent = nullptr);

    // The text shown for a control id of the dialog ("" for an id it does not have).
    QString ShownText(int controlId) const;

private:
    void AddRow(int labelId, const QString& label, int valueId, const QString& value, bool editable);

    std::vector<std::pair<int, QWidget*>> values_;
    int nextTop_ = 56;
};

}  // namespace qv::ui
