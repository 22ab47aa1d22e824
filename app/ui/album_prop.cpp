#include "album_prop.h"

#include <QLabel>

#include "skin.h"

namespace qv::ui {

namespace {

constexpr int kDoneImage = 228;
constexpr int kLabelWidth = 150;
constexpr int kValueLeft = 182;
constexpr int kWidth = 520;

QString OrMissing(const std::string& text) {
    return text.empty() ? QString(CAlbumProp::kMissing) : QString::fromStdString(text);
}

}  // namespace

CAlbumProp::CAlbumProp(const AlbumFileInfo& info, const QString& plugin, QWidget* parent) : CMyDlg(parent) {
    setWindowTitle("Album Properties");
    auto* heading = new CMyStatic(this);
    heading->setFont(Skin::ScaledFont(heading->font(), 1.4));
    heading->setGeometry(24, 18, kWidth - 48, 28);
    heading->SetStaticText(QString::fromStdString(info.AlbumName.str()));
    AddRow(1103, "Album Name:", 1101, OrMissing(info.AlbumName.str()), false);
    AddRow(1105, "Theme:", 1107, OrMissing(info.TemplateName.str()), false);
    AddRow(1109, "Plugin name:", 1274, plugin.isEmpty() ? QString(kMissing) : plugin, false);
    AddRow(1275, "Number of images:", 1051, QString::number(info.ImageCount), false);
    AddRow(1277, "&Path to the album:", 1276, OrMissing(info.AlbumPath.str()), true);
    AddRow(1178, "&Settings file:", 1179, OrMissing(info.ProjectFile.str()), true);
    AddRow(1180, "Favorites shortcut:", 1052, OrMissing(info.Favorite.str()), false);
    auto* done = new CImageButton(1, this);
    done->LoadSkin(kDoneImage, 3, true);
    done->setAccessibleName("Done");
    setFixedSize(kWidth, nextTop_ + 16 + done->height() + 16);
    done->move(kWidth - 24 - done->width(), height() - 16 - done->height());
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
}

void CAlbumProp::AddRow(int labelId, const QString& label, int valueId, const QString& value, bool editable) {
    auto* caption = new CMyStatic(this);
    caption->setObjectName(QString("label%1").arg(labelId));
    caption->setGeometry(24, nextTop_ + 3, kLabelWidth, 20);
    caption->SetStaticText(QString(label).remove('&'));
    QWidget* shown;
    if (editable) {
        auto* edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        edit->setCursorPosition(0);
        shown = edit;
    } else {
        auto* text = new CMyStatic(this);
        text->setGeometry(kValueLeft, nextTop_ + 3, kWidth - kValueLeft - 24, 20);
        text->SetStaticText(value);
        shown = text;
    }
    shown->setObjectName(QString("value%1").arg(valueId));
    if (editable) shown->setGeometry(kValueLeft, nextTop_, kWidth - kValueLeft - 24, 26);
    values_.push_back({valueId, shown});
    nextTop_ += 32;
}

QString CAlbumProp::ShownText(int controlId) const {
    for (const auto& [id, widget] : values_) {
        if (id != controlId) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
        return static_cast<CMyStatic*>(widget)->text();
    }
    return {};
}

}  // namespace qv::ui
