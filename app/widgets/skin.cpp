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
