// The skin of the programs with windows: three colours and the numbered skin images, set up once
// by the program and shared by every widget.
//
// Colours are kept as COLORREF values (red in the low byte), as the settings store them. Skin
// images are decoded once per number and shared by every widget that shows them; a missing
// image is reported once (LoadSkinImageOrWarn) and then simply absent.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace qv::ui {

QColor FromColorRef(int colorRef);

class Skin {
public:
    enum Selector { kBackground = 0, kText = 1, kLabel = 2 };

    // The skin starts with the default colours; a negative background (none stored) brings
    // all three back.
    static void SetColors(int background, int text, int label);
    // The COLORREF of a selector; 0 for any other selector.
    static int ColorRef(int selector);
    static QColor Color(int selector) { return FromColorRef(ColorRef(selector)); }

    // The folders the skin images are looked for in, in order.
    static void SetImageFolders(std::vector<std::string> folders);
    // The installed program's folders: graphics beside the program, then share/quivera/graphics
    // beside the program's folder.
    static void SetProgramImageFolders(const std::string& programFolder);
    // The image of a number, or a null pixmap when the number has none or no folder holds it.
    static QPixmap LoadSkinImage(int number);
    // The same; a missing image shows the warning text once.
    static QPixmap LoadSkinImageOrWarn(int number);
    // How many image files were decoded so far.
    static int DecodedFiles();
    // Forgets every decoded image (after the folders changed).
    static void ClearImages();

    // The style of edit fields, combo boxes, lists, trees, spin boxes, tabs and plain push buttons
    // on a skinned dialog: light rounded fields and buttons like the skin's own, in its text colour,
    // with selections and focus in its label colour.
    static QString FieldStyleSheet();

    // Makes the skin's typeface (Lato, when installed) the application's font.
    static void InstallFont();
    // The font scaled by a factor in its own unit: points for a font sized in points, pixels
    // (rounded) for one sized in pixels, as the installed font is.
    static QFont ScaledFont(QFont font, qreal factor);

    // The texts of the program's string table: tooltips, warnings, the application's name.
    static void SetTextSource(std::function<QString(int)> source);
    static QString Text(int id);
    static QString ApplicationName();
    static void SetApplicationNameId(int id);
    static void SetImageWarningId(int id);
};

}  // namespace qv::ui
