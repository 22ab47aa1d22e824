#include "skin.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>

#include <map>
#include <set>

#include "paths.h"
#include "skin_colors.h"
#include "skin_table.h"
#include "user_prompt.h"

namespace qv::ui {

namespace {

struct SkinState {
    int colors[3] = {kDefaultSkinColors.background, kDefaultSkinColors.text, kDefaultSkinColors.label};
    std::vector<std::string> folders;
    std::map<int, QPixmap> images;  // null pixmaps remember the numbers that failed
    std::set<int> warned;
    int decoded = 0;
    std::function<QString(int)> texts;
    int applicationNameId = 0;
    int imageWarningId = 0;
};

SkinState& State() {
    static SkinState state;
    return state;
}

QPixmap Decode(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(kSkinScale);
    return pixmap;
}

}  // namespace

QColor FromColorRef(int colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

void Skin::SetColors(int background, int text, int label) {
    if (background < 0) {
        background = kDefaultSkinColors.background;
        text = kDefaultSkinColors.text;
        label = kDefaultSkinColors.label;
    }
    State().colors[0] = background;
    State().colors[1] = text;
    State().colors[2] = label;
}

int Skin::ColorRef(int selector) {
    return selector >= 0 && selector < 3 ? State().colors[selector] : 0;
}

void Skin::SetImageFolders(std::vector<std::string> folders) {
    State().folders = std::move(folders);
    ClearImages();
}

void Skin::SetProgramImageFolders(const std::string& programFolder) {
    SetImageFolders({JoinPath(programFolder, "graphics"), JoinPath(ParentFolder(programFolder), "share/quivera/graphics")});
}

QPixmap Skin::LoadSkinImage(int number) {
    SkinState& state = State();
    auto known = state.images.find(number);
    if (known != state.images.end()) return known->second;
    QPixmap pixmap;
    std::string_view file = SkinImageFileName(number);
    for (size_t i = 0; !file.empty() && pixmap.isNull() && i < state.folders.size(); ++i) {
        std::string path = JoinPath(state.folders[i], file);
        if (!FileExists(path)) continue;
        ++state.decoded;
        pixmap = Decode(path);
    }
    state.images.emplace(number, pixmap);
    return pixmap;
}

QPixmap Skin::LoadSkinImageOrWarn(int number) {
    QPixmap pixmap = LoadSkinImage(number);
    if (pixmap.isNull() && State().warned.insert(number).second)
        UserPrompt().Ask(Text(State().imageWarningId).toStdString(), PromptButtons::Ok, PromptIcon::Error);
    return pixmap;
}

int Skin::DecodedFiles() {
    return State().decoded;
}

void Skin::ClearImages() {
    State().images.clear();
    State().warned.clear();
}

QString Skin::FieldStyleSheet() {
    const QString text = Color(kText).name(), accent = Color(kLabel).name();
    const QString panel = Color(kBackground).lighter(112).name();
    return QStringLiteral(
               "QLineEdit, QSpinBox, QAbstractItemView { background: #fbfbf8; color: %1; border: 1px solid "
               "rgba(0, 0, 0, 55); border-radius: 5px; padding: 3px 6px; selection-background-color: %2; "
               "selection-color: white; }"
               "QLineEdit:focus, QSpinBox:focus, QAbstractItemView:focus { border: 1px solid %2; }"
               "QLineEdit:disabled, QSpinBox:disabled, QAbstractItemView:disabled { background: rgba(255, 255, "
               "255, 90); color: rgba(0, 0, 0, 110); }"
               "QComboBox { background: #fbfbf8; color: %1; border: none; padding: 4px 8px; "
               "selection-background-color: %2; selection-color: white; }"
               "QAbstractItemView { padding: 4px; outline: 0; }"
               "QAbstractItemView::item { padding: 2px 2px; border-radius: 3px; }"
               "QAbstractItemView::item:selected { background: %2; color: white; }"
               "QTabWidget::pane { background: %3; border: 1px solid rgba(0, 0, 0, 40); border-radius: 6px; top: -1px; }"
               "QTabBar::tab { background: transparent; color: %1; padding: 6px 16px; margin-right: 2px; "
               "border-top-left-radius: 6px; border-top-right-radius: 6px; }"
               "QTabBar::tab:selected { background: %3; border: 1px solid rgba(0, 0, 0, 40); border-bottom: none; "
               "font-weight: bold; }"
               "QTabBar::tab:!selected:hover { background: rgba(255, 255, 255, 60); }"
               "QLabel, QCheckBox, QRadioButton { color: %1; }"
               "QPushButton { background: #f4f5f0; color: %1; border: 1px solid %4; border-radius: 7px; "
               "padding: 4px 16px; }"
               "QPushButton:hover { background: white; border-color: %5; }"
               "QPushButton:pressed { background: #e4e5df; }"
               "QPushButton:disabled { background: #eaebe5; color: %6; border-color: %7; }")
        .arg(text, accent, panel, Color(kBackground).darker(121).name(), Color(kLabel).darker(118).name(),
             Color(kText).lighter(220).name(), Color(kBackground).darker(112).name());
}

void Skin::InstallFont() {
    QString family;
    for (const char* file : {"/usr/share/fonts/truetype/lato/Lato-Regular.ttf", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"}) {
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) family = QFontDatabase::applicationFontFamilies(id).value(0, family);
    }
    if (family.isEmpty()) return;
    QFont font(family);
    font.setPixelSize(13);
    QApplication::setFont(font);
}

QFont Skin::ScaledFont(QFont font, qreal factor) {
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
    else font.setPixelSize(qRound(font.pixelSize() * factor));
    return font;
}

void Skin::SetTextSource(std::function<QString(int)> source) {
    State().texts = std::move(source);
}

QString Skin::Text(int id) {
    return State().texts ? State().texts(id) : QString();
}

QString Skin::ApplicationName() {
    return Text(State().applicationNameId);
}

void Skin::SetApplicationNameId(int id) {
    State().applicationNameId = id;
}

void Skin::SetImageWarningId(int id) {
    State().imageWarningId = id;
}

}  // namespace qv::ui
