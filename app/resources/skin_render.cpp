// Renders every skin image of the design table, the program icon and its sizes into a folder:
//   qv_skin_render <graphics folder> <icons folder>
// Each skin image is drawn at twice its layout size; the icons go to <icons>/<size>x<size>/apps.
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <string>

#include "skin_colors.h"
#include "skin_design.h"
#include "skin_table.h"

namespace {

using qv::skin::Kind;
using qv::skin::SkinDesign;

QColor FromColorRef(int colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// The skin's colours and the shades drawn from them.
struct Palette {
    QColor background = FromColorRef(qv::kDefaultSkinColors.background);
    QColor text = FromColorRef(qv::kDefaultSkinColors.text);
    QColor label = FromColorRef(qv::kDefaultSkinColors.label);
    QColor accent = label.darker(118);
    QColor card = QColor(0xF4, 0xF5, 0xF0);
    QColor sidebar = background.darker(135);
    QColor line = background.darker(112);
};
const Palette kPalette;

QString gTextFamily = "DejaVu Sans";
QString gIconFamily;

void LoadFonts() {
    const char* textFonts[] = {"/usr/share/fonts/truetype/lato/Lato-Regular.ttf",
                               "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
                               "/usr/share/fonts/truetype/lato/Lato-Light.ttf",
                               "/usr/share/fonts/truetype/lato/Lato-Semibold.ttf"};
    for (const char* file : textFonts) {
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) gTextFamily = QFontDatabase::applicationFontFamilies(id).value(0, gTextFamily);
    }
    for (const char* file : {"/usr/share/fonts/opentype/font-awesome/FontAwesome.otf",
                             "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"}) {
        int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0) {
            gIconFamily = QFontDatabase::applicationFontFamilies(id).value(0);
            break;
        }
    }
}

QFont TextFont(double pixelSize, QFont::Weight weight = QFont::Normal) {
    QFont font(gTextFamily);
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws an icon glyph centred in a box; nothing when no icon font is installed.
void DrawIcon(QPainter& painter, char16_t glyph, const QRectF& box, const QColor& color, double size) {
    if (!glyph || gIconFamily.isEmpty()) return;
    QFont font(gIconFamily);
    font.setPixelSize(int(size));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(glyph)));
}

enum class State { Rest, Hover, Pressed, Disabled };

State FrameState(const SkinDesign& design, int frame) {
    if (frame >= design.frames) return State::Disabled;
    if (frame == 0) return State::Rest;
    if (design.frames >= 3 && frame == design.frames - 1) return State::Pressed;
    return State::Hover;
}

// A caption with an optional icon before it, centred in box.
void DrawCaption(QPainter& painter, const SkinDesign& design, const QRectF& box, const QColor& color, double size,
                 QFont::Weight weight) {
    QFont font = TextFont(size, weight);
    QFontMetricsF metrics(font);
    QString caption = design.caption;
    double iconWidth = design.icon && !gIconFamily.isEmpty() ? size * 1.2 : 0;
    double gap = iconWidth > 0 && !caption.isEmpty() ? size * 0.45 : 0;
    double total = iconWidth + gap + metrics.horizontalAdvance(caption);
    bool iconAfter = design.icon == qv::skin::glyph::ArrowRight;
    double x = box.center().x() - total / 2;
    QRectF iconBox(iconAfter ? x + total - iconWidth : x, box.top(), iconWidth, box.height());
    DrawIcon(painter, design.icon, iconBox, color, size * 0.95);
    painter.setFont(font);
    painter.setPen(color);
    QRectF textBox(iconAfter ? x : x + iconWidth + gap, box.top(), total - iconWidth - gap, box.height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, caption);
}

void DrawPush(QPainter& painter, const SkinDesign& design, const QRectF& frame, State state, bool primary) {
    QRectF body = frame.adjusted(1, 1, -1, -1);
    double radius = std::min(body.height() / 2, 7.0);
    QColor fill, border, ink;
    if (primary) {
        fill = state == State::Hover ? kPalette.accent.lighter(112) : state == State::Pressed ? kPalette.accent.darker(115)
                                                                                              : kPalette.accent;
        border = fill.darker(110);
        ink = Qt::white;
    } else {
        fill = state == State::Hover ? QColor(255, 255, 255) : state == State::Pressed ? kPalette.card.darker(108)
                                                                                       : kPalette.card;
        border = state == State::Hover ? kPalette.accent : kPalette.line.darker(108);
        ink = kPalette.text;
    }
    if (state == State::Disabled) {
        fill = kPalette.card.darker(104);
        border = kPalette.line;
        ink = kPalette.text.lighter(220);
    }
    if (state != State::Pressed && state != State::Disabled) {  // a soft shadow below
        QPainterPath shadow;
        shadow.addRoundedRect(body.translated(0, 1), radius, radius);
        painter.fillPath(shadow, QColor(0, 0, 0, 28));
    }
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    double size = std::clamp(body.height() * 0.45, 10.0, 15.0);
    if (design.height > 100) {  // the big Generate button: icon above the caption
        DrawIcon(painter, design.icon, body.adjusted(0, body.height() * 0.18, 0, -body.height() * 0.42), ink, 54);
        painter.setFont(TextFont(20, QFont::DemiBold));
        painter.setPen(ink);
        painter.drawText(body.adjusted(0, body.height() * 0.55, 0, -body.height() * 0.15), Qt::AlignCenter,
                         design.caption);
        return;
    }
    DrawCaption(painter, design, body.translated(0, state == State::Pressed ? 0.5 : 0), ink, size,
                primary ? QFont::DemiBold : QFont::Medium);
}

void DrawLink(QPainter& painter, const SkinDesign& design, const QRectF& frame, State state) {
    QColor ink = state == State::Hover ? kPalette.accent.darker(130) : kPalette.text;
    DrawCaption(painter, design, frame, ink, std::min(frame.height() * 0.78, 13.0), QFont::Medium);
    if (state == State::Hover) {
        QFontMetricsF metrics(TextFont(13));
        double width = metrics.horizontalAdvance(design.caption) + (design.icon ? 16 : 0);
        painter.fillRect(QRectF(frame.center().x() - width / 2, frame.bottom() - 1.5, width, 1), ink);
    }
}

void DrawMark(QPainter& painter, const QRectF& box, bool on, bool round, bool disabled) {
    QColor ring = disabled ? kPalette.line : on ? kPalette.accent : kPalette.text.lighter(170);
    painter.setPen(QPen(ring, 1.4));
    painter.setBrush(on ? kPalette.accent : QColor(255, 255, 255));
    if (round) {
        painter.drawEllipse(box);
        if (on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(box.center(), box.width() * 0.2, box.height() * 0.2);
        }
        return;
    }
    painter.drawRoundedRect(box, 3, 3);
    if (on) DrawIcon(painter, qv::skin::glyph::Check, box, Qt::white, box.height() * 0.72);
}

void DrawChoice(QPainter& painter, const SkinDesign& design, const QRectF& frame, State state, bool round) {
    bool on = state != State::Rest && state != State::Disabled;
    bool disabled = state == State::Disabled;
    if (round && on) {
        QPainterPath pill;
        QRectF area(frame.left() + 0.5, frame.top() + 0.5, std::min(frame.width(), 282.0) - 1, frame.height() - 1);
        pill.addRoundedRect(area, frame.height() / 2, frame.height() / 2);
        painter.fillPath(pill, QColor(255, 255, 255, 200));
    }
    double mark = std::min(frame.height() - 6, 14.0);
    QRectF markBox(frame.left() + (round ? 8 : 2), frame.center().y() - mark / 2, mark, mark);
    DrawMark(painter, markBox, on, round, disabled);
    QColor ink = disabled ? kPalette.text.lighter(220) : kPalette.text;
    QFont font = TextFont(std::min(frame.height() * 0.6, 14.0), on && round ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(ink);
    QRectF textBox = frame.adjusted(markBox.right() - frame.left() + 8, 0, 0, 0);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, design.caption);
    if (*design.hint) {
        double captionWidth = QFontMetricsF(font).horizontalAdvance(design.caption);
        painter.setFont(TextFont(std::min(frame.height() * 0.52, 12.0)));
        painter.setPen(kPalette.text.lighter(160));
        painter.drawText(textBox.adjusted(captionWidth + 10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromUtf8("\u2014  ") + design.hint);
    }
}

void DrawPanel(QPainter& painter, const SkinDesign& design, const QRectF& frame, bool disabled) {
    QPainterPath path;
    path.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, design.kind == Kind::Label ? Qt::transparent : kPalette.card);
    if (design.kind == Kind::Panel) {
        painter.setPen(QPen(kPalette.line, 1));
        painter.drawPath(path);
    }
    if (*design.caption || design.icon) {
        SkinDesign left = design;
        QColor ink = disabled ? kPalette.text.lighter(220) : kPalette.text;
        DrawCaption(painter, left, frame, ink, std::min(frame.height() * 0.62, 13.0), QFont::Medium);
    }
}

// The photo-stack picture of the program icon and the start page.
void DrawPhotoStack(QPainter& painter, const QRectF& box) {
    struct Photo {
        double angle, dx, dy;
        QColor top, bottom;
    };
    const Photo photos[] = {
        {-14, -0.10, 0.04, QColor(0xE9, 0xB8, 0x6B), QColor(0xC0, 0x6A, 0x46)},
        {9, 0.10, 0.02, QColor(0x7F, 0xB3, 0xD5), QColor(0x3E, 0x6E, 0x93)},
        {-2, 0.0, -0.02, QColor(0xB9, 0xD8, 0x9B), kPalette.accent},
    };
    double side = std::min(box.width(), box.height()) * 0.62;
    for (const Photo& photo : photos) {
        painter.save();
        painter.translate(box.center() + QPointF(photo.dx * box.width(), photo.dy * box.height()));
        painter.rotate(photo.angle);
        QRectF card(-side / 2, -side / 2 * 0.82, side, side * 0.82);
        QPainterPath shadow;
        shadow.addRoundedRect(card.translated(0, side * 0.03), side * 0.04, side * 0.04);
        painter.fillPath(shadow, QColor(0, 0, 0, 45));
        QPainterPath frame;
        frame.addRoundedRect(card, side * 0.04, side * 0.04);
        painter.fillPath(frame, Qt::white);
        QRectF picture = card.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
        QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
        sky.setColorAt(0, photo.top);
        sky.setColorAt(1, photo.bottom);
        painter.fillRect(picture, sky);
        QPainterPath hills;  // a landscape: two hills and a sun
        hills.moveTo(picture.bottomLeft());
        hills.lineTo(picture.left(), picture.top() + picture.height() * 0.72);
        hills.quadTo(picture.left() + picture.width() * 0.3, picture.top() + picture.height() * 0.45,
                     picture.left() + picture.width() * 0.55, picture.top() + picture.height() * 0.7);
        hills.quadTo(picture.left() + picture.width() * 0.8, picture.top() + picture.height() * 0.5,
                     picture.right(), picture.top() + picture.height() * 0.62);
        hills.lineTo(picture.bottomRight());
        hills.closeSubpath();
        painter.fillPath(hills, QColor(255, 255, 255, 90));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 170));
        painter.drawEllipse(QPointF(picture.left() + picture.width() * 0.74, picture.top() + picture.height() * 0.28),
                            picture.width() * 0.08, picture.width() * 0.08);
        painter.restore();
    }
}

constexpr const char* kStepNames[] = {"Welcome", "Open album", "Theme", "Pictures", "Details", "Generate", "Finish"};
constexpr int kStepNumbers[] = {239, 240, 241, 242, 243, 245, 265};

void DrawStep(QPainter& painter, const SkinDesign& design) {
    const double width = design.width, height = design.height;
    const double sidebar = 128, bottom = 488;
    int index = 0;
    while (kStepNumbers[index] != design.number) ++index;
    // content card, sidebar and bottom bar
    painter.fillRect(QRectF(0, 0, width, height), kPalette.background);
    QLinearGradient card(0, 0, 0, bottom);
    card.setColorAt(0, QColor(0xFA, 0xFA, 0xF7));
    card.setColorAt(1, kPalette.card);
    painter.fillRect(QRectF(sidebar, 0, width - sidebar, bottom), card);
    QLinearGradient side(0, 0, 0, bottom);
    side.setColorAt(0, kPalette.sidebar.darker(108));
    side.setColorAt(1, kPalette.sidebar);
    painter.fillRect(QRectF(0, 0, sidebar, bottom), side);
    painter.fillRect(QRectF(0, bottom, width, 1), kPalette.line);
    // product name and steps
    painter.setPen(Qt::white);
    painter.setFont(TextFont(22, QFont::Bold));
    painter.drawText(QRectF(18, 22, sidebar - 18, 30), Qt::AlignLeft | Qt::AlignVCenter, "Quivera");
    painter.setFont(TextFont(10));
    painter.setPen(QColor(255, 255, 255, 170));
    painter.drawText(QRectF(19, 50, sidebar - 19, 16), Qt::AlignLeft | Qt::AlignVCenter, "ALBUM WIZARD");
    for (int step = 0; step < 7; ++step) {
        QRectF row(10, 96 + step * 38, sidebar - 20, 30);
        bool current = step == index;
        bool done = step < index;
        if (current) {
            QPainterPath pill;
            pill.addRoundedRect(row, 15, 15);
            painter.fillPath(pill, QColor(255, 255, 255, 235));
        }
        QRectF dot(row.left() + 8, row.center().y() - 8, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? kPalette.accent : done ? QColor(255, 255, 255, 200) : QColor(255, 255, 255, 60));
        painter.drawEllipse(dot);
        painter.setFont(TextFont(10, QFont::Bold));
        painter.setPen(current ? Qt::white : done ? kPalette.sidebar.darker(130) : QColor(255, 255, 255, 200));
        painter.drawText(dot, Qt::AlignCenter, QString::number(step + 1));
        painter.setFont(TextFont(12, current ? QFont::Bold : QFont::Normal));
        painter.setPen(current ? kPalette.text : QColor(255, 255, 255, done ? 235 : 170));
        painter.drawText(row.adjusted(32, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kStepNames[step]);
    }
    // the page's title
    const double left = sidebar + 24;
    painter.setPen(kPalette.text);
    painter.setFont(TextFont(28, QFont::Light));
    painter.drawText(QRectF(left, 26, width - left - 24, 40), Qt::AlignLeft | Qt::AlignVCenter, design.caption);
    painter.setFont(TextFont(13));
    painter.setPen(kPalette.text.lighter(150));
    painter.drawText(QRectF(left, 66, width - left - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, design.hint);
    painter.fillRect(QRectF(left, 98, 36, 3), kPalette.accent);
    if (index == 0) DrawPhotoStack(painter, QRectF(sidebar + 80, 112, width - sidebar - 160, 150));
    if (index == 6) {
        QRectF badge(left, 124, 92, 92);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPalette.accent);
        painter.drawEllipse(badge);
        DrawIcon(painter, qv::skin::glyph::Check, badge, Qt::white, 46);
        painter.setFont(TextFont(13));
        painter.setPen(kPalette.text);
        painter.drawText(QRectF(left + 110, 124, width - left - 134, 92), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         "Publish it on your web site, or start the next album.");
    }
}

QImage Render(const SkinDesign& design) {
    constexpr double scale = qv::ui::kSkinScale;
    int frames = design.frames + (design.disabledFrame ? 1 : 0);
    QImage image(int(design.width * frames * scale), int(design.height * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    for (int frame = 0; frame < frames; ++frame) {
        QRectF box(frame * design.width, 0, design.width, design.height);
        State state = FrameState(design, frame);
        painter.save();
        painter.setClipRect(box);
        switch (design.kind) {
        case Kind::Push: DrawPush(painter, design, box, state, false); break;
        case Kind::Primary: DrawPush(painter, design, box, state, true); break;
        case Kind::Link: DrawLink(painter, design, box, state); break;
        case Kind::Choice: DrawChoice(painter, design, box, state, true); break;
        case Kind::Check: DrawChoice(painter, design, box, state, false); break;
        case Kind::Label:
        case Kind::Panel: DrawPanel(painter, design, box, state == State::Disabled); break;
        case Kind::Step: DrawStep(painter, design); break;
        }
        painter.restore();
    }
    return image;
}

// The empty lists of the add-images page: a dashed drop card with a small photo stack and what to
// do first.
QImage RenderEmptyListPicture() {
    constexpr double scale = qv::ui::kSkinScale;
    const double width = qv::ui::kEmptyListPictureWidth, height = qv::ui::kEmptyListPictureHeight;
    QImage image(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    const QRectF card(1, 1, width - 2, height - 2);
    QPainterPath outline;
    outline.addRoundedRect(card, 8, 8);
    painter.fillPath(outline, Qt::white);
    QPen dashes(kPalette.line.darker(115), 1.2, Qt::DashLine);
    dashes.setDashPattern({5, 4});
    painter.setPen(dashes);
    painter.drawPath(outline);
    DrawPhotoStack(painter, QRectF(22, 14, 120, height - 28));
    const double left = 156;
    painter.setPen(kPalette.text);
    painter.setFont(TextFont(17, QFont::DemiBold));
    painter.drawText(QRectF(left, 30, width - left - 20, 24), Qt::AlignLeft | Qt::AlignVCenter, "No pictures yet");
    painter.setPen(kPalette.text.lighter(150));
    painter.setFont(TextFont(12));
    painter.drawText(QRectF(left, 58, width - left - 20, 48), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     "Add photos one by one or a whole folder of them, or take them from a scanner with Import.");
    return image;
}

QImage RenderIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QRectF tile(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    QPainterPath path;
    path.addRoundedRect(tile, size * 0.2, size * 0.2);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, kPalette.background.lighter(108));
    gradient.setColorAt(1, kPalette.sidebar);
    painter.fillPath(path, gradient);
    DrawPhotoStack(painter, tile.adjusted(size * 0.06, size * 0.1, -size * 0.06, -size * 0.02));
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "qv_skin_render: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_skin_render GRAPHICS-FOLDER ICONS-FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    LoadFonts();
    QDir graphics(QString::fromLocal8Bit(argv[1]));
    QDir icons(QString::fromLocal8Bit(argv[2]));
    if (!graphics.mkpath(".") || !icons.mkpath(".")) return 1;
    bool written = true;
    for (const qv::ui::SkinImageFile& file : qv::ui::kSkinImageFiles) {
        const SkinDesign* design = nullptr;
        for (const SkinDesign& entry : qv::skin::kSkinDesigns)
            if (entry.number == file.number) design = &entry;
        if (!design) {
            std::fprintf(stderr, "qv_skin_render: no design for skin image %d\n", file.number);
            return 1;
        }
        written &= Save(Render(*design), graphics.filePath(file.file));
    }
    written &= Save(RenderEmptyListPicture(), graphics.filePath(qv::ui::kEmptyListPictureFile));
    written &= Save(RenderIcon(256), graphics.filePath("quivera.png"));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString folder = QString("%1x%1/apps").arg(size);
        icons.mkpath(folder);
        written &= Save(RenderIcon(size), icons.filePath(folder + "/quivera.png"));
    }
    return written ? 0 : 1;
}
