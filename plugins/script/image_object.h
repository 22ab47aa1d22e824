// The script class Image: one album picture (or a blank canvas) changed with the operations of
// the image library, written into the album, and the album's picture titles, folders and
// descriptions.
//
// Image(n) opens the album's picture n (from 1) with its side file, Image(0) makes a 1 x 1
// blank canvas. Colours come in the Windows order (Color values, colour parameters) and are
// turned into the image library's 0x00RRGGBB where they meet it. Names of files in the album are
// confined to the album folder; names of pictures to draw are taken from the script's folder.
//
// An object whose picture could not be read (its file is missing or cannot be decoded) reports
// that once for every operation asked of it and does nothing else; an object made from a wrong
// number does nothing after the constructor's message.
//
// Text drawing (TextOutput, AddTextWatermark) needs a QGuiApplication in the host process;
// without one the image library draws no text.
#pragma once

#include <memory>
#include <string>

#include "plain_image.h"
#include "script_class.h"

namespace tessary {

class ScriptImage {
public:
    static constexpr const char* kClassName = "Image";
    static const ScriptMethod<ScriptImage> kMethods[];
    static std::unique_ptr<ScriptImage> Construct(lua_State* L);
    ~ScriptImage();
    ScriptImage(const ScriptImage&) = delete;
    ScriptImage& operator=(const ScriptImage&) = delete;

    int Save(lua_State* L);
    int Resize(lua_State* L);
    int GetImgName(lua_State* L);
    int GetImgFolder(lua_State* L);
    int DropShadow(lua_State* L);
    int BitBlit(lua_State* L);
    int ResizeCut(lua_State* L);
    int Rotate(lua_State* L);
    int Border(lua_State* L);
    int RoundedBorder(lua_State* L);
    int AddImage(lua_State* L);
    int AddWatermark(lua_State* L);
    int ResizeCanvas(lua_State* L);
    int SetBgColor(lua_State* L);
    int SetBgImage(lua_State* L);
    int TextOutput(lua_State* L);
    int Colorize(lua_State* L);
    int SetJPGQuality(lua_State* L);
    int Sepia(lua_State* L);
    int GetImgDescription(lua_State* L);
    int CopySourceFileTo(lua_State* L);
    int GetImageID(lua_State* L);
    int Base64(lua_State* L);
    int ResizeFitTo(lua_State* L);
    int ImageBorder(lua_State* L);
    int AddTextWatermark(lua_State* L);
    // GetWidth and GetHeight.
    template <const char* Name, int (IPlainImage::*Measure)()>
    int Dimension(lua_State* L);
    // The operations without arguments: Rotate90, Rotate180, Rotate270, FlipVerticaly,
    // FlipHorisontaly, Grayscale, AutoLevels.
    template <const char* Name, bool (IPlainImage::*Operation)()>
    int Transform(lua_State* L);
    // The operations with one strength: Shine, Blur, Sharpen.
    template <const char* Name, bool (IPlainImage::*Operation)(int)>
    int Strength(lua_State* L);

private:
    ScriptImage() = default;
    // True when the object holds a picture; reports an unreadable one.
    bool Usable(lua_State* L, const char* function);
    // Runs one image-library call; a call that finds the picture undecodable reports it and
    // leaves the object without a picture.
    template <typename Call>
    void Apply(lua_State* L, const char* function, Call&& call);
    void ReportUnreadable(lua_State* L, const char* function) const;
    // The picture turned out undecodable: reported, and the object keeps no picture.
    void Lose(lua_State* L, const char* function);
    // The encoded picture in the format the type names; false (reported) when it cannot be made.
    bool Encode(lua_State* L, const char* function, const std::string& type, IStream* output);

    ImageRef picture_;
    std::string path_;        // the album picture's file; empty for a blank canvas
    std::string label_;       // how messages name the album picture
    bool unreadable_ = false;  // the album picture could not be read
};

// Pictures that script objects hold on this thread, for tests of how many stay alive.
int LiveScriptPictures();

}  // namespace tessary
