#include "image_object.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "album_output.h"
#include "byte_order.h"
#include "file_object.h"
#include "file_tools.h"
#include "font_block.h"
#include "font_object.h"
#include "paths.h"
#include "point_object.h"
#include "script_run.h"
#include "text_encoders.h"

namespace tessary {

namespace {

constexpr char kClassPrefix[] = "Image::";
constexpr double kDegreesToRadians = 3.1415926535 / 180.0;

// The collector sees a picture only as a small object, so a script that drops one picture after
// another would keep them all alive until the collector happens to run. When this many are
// alive, making another collects first.
constexpr int kPicturesBeforeCollecting = 8;
thread_local int tLivePictures = 0;
thread_local int tCollectAt = kPicturesBeforeCollecting;

void CollectWhenCrowded(lua_State* L) {
    if (tLivePictures < tCollectAt) return;
    lua_gc(L, LUA_GCCOLLECT, 0);
    tCollectAt = tLivePictures + kPicturesBeforeCollecting;
}

// A new picture, counted among the live ones until DropPicture lets it go.
ImageRef NewPicture(const ScriptRun& run) {
    ImageRef picture(CreatePlainImage());
    if (!picture) throw std::bad_alloc();  // the script gets "not enough memory"
    picture->SetJpegQuality(run.JpegQuality);
    picture->SetInterpolationMode(run.Interpolation);
    ++tLivePictures;
    return picture;
}

void DropPicture(ImageRef& picture) {
    if (!picture) return;
    picture.reset();
    if (--tLivePictures == 0) tCollectAt = kPicturesBeforeCollecting;
}

// The count check, then the number checks of arguments first to last, each stopping the call.
// Number checks name the method without its class.
bool ArgumentsPass(lua_State* L, const char* method, int count, int first = 1, int last = 0) {
    if (!CheckArgCount(L, method, count)) return false;
    const char* bare = method + strlen(kClassPrefix);
    for (int i = first; i <= last; ++i) {
        if (!CheckNumberArg(L, bare, i)) return false;
    }
    return true;
}

// A colour argument as the image library takes it. ResizeCanvas and ResizeFitTo take their
// colours as integers; they too keep the number's low 32 bits, so that a colour with alpha keeps
// its colour.
int ImageColour(lua_State* L, int index) {
    return static_cast<int>(ColorRefToRgb(ColorArg(L, index)));
}

// The album's picture n, counted from 1; null outside the album.
const QVImageInfo* AlbumPicture(lua_State* L, int n) {
    const qv_vector<QVImageInfo>& pictures = RunOf(L).PictureList;
    return n >= 1 && n <= pictures.size() ? &pictures[n - 1] : nullptr;
}

// The extension of a file name from its last dot, the dot included; "" without one.
std::string DottedExtension(const std::string& path) {
    std::string normal = qv::NormaliseSeparators(path);
    return normal.substr(qv::RemoveExtension(normal).size());
}

// GetImgName(n) and GetImgFolder(n): a text of album picture n; no result outside the album.
int PushPictureText(lua_State* L, const char* method, qv_string QVImageInfo::*field) {
    if (!ArgumentsPass(L, method, 1, 1, 1)) return 0;
    const QVImageInfo* picture = AlbumPicture(L, IntegerArg(L, 1));
    if (!picture) return 0;
    lua_pushstring(L, (picture->*field).c_str());
    return 1;
}

// Each line break of a description gets "<br>" before it.
std::string WithLineBreakTags(const std::string& text) {
    std::string tagged;
    for (size_t i = 0; i < text.size(); ++i) {
        bool breaks = text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
        if (breaks) tagged += "<br>";
        tagged += text[i];
    }
    return tagged;
}

// The file's consecutive 4-byte little-endian words, word k folded by XOR into sum k mod 4, as
// four upper-case hexadecimal numbers; a shorter tail is ignored.
std::string FileIdentifier(const std::string& path) {
    uint32_t sums[4] = {0, 0, 0, 0};
    StreamRef stream(path.empty() ? nullptr : OpenFileStream(path, FileMode::Read));
    if (stream) {
        std::vector<uint8_t> chunk(64 * 1024);
        size_t carried = 0;  // bytes of an unfinished word at the chunk's start
        size_t word = 0;
        for (;;) {
            size_t read = 0;
            if (Failed(stream->Read(chunk.data() + carried, chunk.size() - carried, &read)) || read == 0) break;
            size_t available = carried + read;
            size_t at = 0;
            for (; at + 4 <= available; at += 4, ++word) {
                sums[word % 4] ^= qv::ReadLittle32(&chunk[at]);
            }
            carried = available - at;
            std::copy(chunk.begin() + at, chunk.begin() + available, chunk.begin());
        }
    }
    char text[4 * 8 + 1];
    snprintf(text, sizeof text, "%X%X%X%X", sums[0], sums[1], sums[2], sums[3]);
    return text;
}

constexpr char kRotate90[] = "Image::Rotate90";
constexpr char kRotate180[] = "Image::Rotate180";
constexpr char kRotate270[] = "Image::Rotate270";
constexpr char kGetWidth[] = "Image::GetWidth";
constexpr char kGetHeight[] = "Image::GetHeight";
constexpr char kFlipVerticaly[] = "Image::FlipVerticaly";
constexpr char kFlipHorisontaly[] = "Image::FlipHorisontaly";
constexpr char kGrayscale[] = "Image::Grayscale";
constexpr char kAutoLevels[] = "Image::AutoLevels";
constexpr char kShine[] = "Image::Shine";
constexpr char kBlur[] = "Image::Blur";
constexpr char kSharpen[] = "Image::Sharpen";

}  // namespace

int LiveScriptPictures() {
    return tLivePictures;
}

const ScriptMethod<ScriptImage> ScriptImage::kMethods[] = {
    {"Save", &ScriptImage::Save},
    {"Resize", &ScriptImage::Resize},
    {"GetImgName", &ScriptImage::GetImgName},
    {"GetImgFolder", &ScriptImage::GetImgFolder},
    {"Rotate90", &ScriptImage::Transform<kRotate90, &IPlainImage::Rotate90>},
    {"Rotate180", &ScriptImage::Transform<kRotate180, &IPlainImage::Rotate180>},
    {"Rotate270", &ScriptImage::Transform<kRotate270, &IPlainImage::Rotate270>},
    {"GetWidth", &ScriptImage::Dimension<kGetWidth, &IPlainImage::GetWidth>},
    {"GetHeight", &ScriptImage::Dimension<kGetHeight, &IPlainImage::GetHeight>},
    {"FlipVerticaly", &ScriptImage::Transform<kFlipVerticaly, &IPlainImage::FlipVertical>},
    {"FlipHorisontaly", &ScriptImage::Transform<kFlipHorisontaly, &IPlainImage::FlipHorizontal>},
    {"Grayscale", &ScriptImage::Transform<kGrayscale, &IPlainImage::Grayscale>},
    {"Shine", &ScriptImage::Strength<kShine, &IPlainImage::Shine>},
    {"Blur", &ScriptImage::Strength<kBlur, &IPlainImage::Blur>},
    {"Sharpen", &ScriptImage::Strength<kSharpen, &IPlainImage::Sharpen>},
    {"AutoLevels", &ScriptImage::Transform<kAutoLevels, &IPlainImage::AutoLevels>},
    {"DropShadow", &ScriptImage::DropShadow},
    {"BitBlit", &ScriptImage::BitBlit},
    {"ResizeCut", &ScriptImage::ResizeCut},
    {"Rotate", &ScriptImage::Rotate},
    {"Border", &ScriptImage::Border},
    {"RoundedBorder", &ScriptImage::RoundedBorder},
    {"AddImage", &ScriptImage::AddImage},
    {"AddWatermark", &ScriptImage::AddWatermark},
    {"ResizeCanvas", &ScriptImage::ResizeCanvas},
    {"SetBgColor", &ScriptImage::SetBgColor},
    {"SetBgImage", &ScriptImage::SetBgImage},
    {"TextOutput", &ScriptImage::TextOutput},
    {"Colorize", &ScriptImage::Colorize},
    {"SetJPGQuality", &ScriptImage::SetJPGQuality},
    {"Sepia", &ScriptImage::Sepia},
    {"GetImgDescription", &ScriptImage::GetImgDescription},
    {"CopySourceFileTo", &ScriptImage::CopySourceFileTo},
    {"GetImageID", &ScriptImage::GetImageID},
    {"Base64", &ScriptImage::Base64},
    {"ResizeFitTo", &ScriptImage::ResizeFitTo},
    {"ImageBorder", &ScriptImage::ImageBorder},
    {"AddTextWatermark", &ScriptImage::AddTextWatermark},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptImage> ScriptImage::Construct(lua_State* L) {
    std::unique_ptr<ScriptImage> image(new ScriptImage());
    CheckArgCount(L, "Image", 1);
    if (!CheckNumberArg(L, "Image", 1)) return image;
    int n = IntegerArg(L, 1);
    ScriptRun& run = RunOf(L);
    if (n < 0) {
        ReportScriptMessage(L, "Wrong Image constructor argument (images numeration starts with 1)");
        return image;
    }
    if (n > run.PictureList.size()) {
        ReportScriptMessage(L, "Wrong Image constructor argument (there are " + std::to_string(run.PictureList.size()) +
                                   " images in this album)");
        return image;
    }
    CollectWhenCrowded(L);
    if (n == 0) {
        image->picture_ = NewPicture(run);
        image->picture_->CreateBlank(1, 1);
        return image;
    }
    image->unreadable_ = true;
    qv_string* path = run.Host ? run.Host->GetImagePath(run.PictureList[n - 1].Index) : nullptr;
    if (path) image->path_ = path->str();
    image->label_ = image->path_.empty() ? "number " + std::to_string(n) : image->path_;
    IStream* stream = path ? run.Host->OpenFileStream(qv_string(image->path_.c_str()), 0) : nullptr;
    if (stream) {
        IStream* sideFile = run.Host->OpenFileStream(qv_string((image->path_ + ".exif").c_str()), 0);
        image->picture_ = NewPicture(run);
        image->unreadable_ = !image->picture_->Load(stream, sideFile, "");
        if (image->unreadable_) DropPicture(image->picture_);
        if (sideFile) run.Host->ReleaseStream(sideFile);
        run.Host->ReleaseStream(stream);
    }
    if (image->unreadable_) image->ReportUnreadable(L, "Image");
    return image;
}

ScriptImage::~ScriptImage() {
    DropPicture(picture_);
}

void ScriptImage::ReportUnreadable(lua_State* L, const char* function) const {
    ReportScriptError(L, function, "the picture " + label_ + " could not be read");
}

bool ScriptImage::Usable(lua_State* L, const char* function) {
    if (picture_) return true;
    if (unreadable_) ReportUnreadable(L, function);
    return false;
}

void ScriptImage::Lose(lua_State* L, const char* function) {
    DropPicture(picture_);
    unreadable_ = true;
    ReportUnreadable(L, function);
}

template <typename Call>
void ScriptImage::Apply(lua_State* L, const char* function, Call&& call) {
    // The library decodes a picture when an operation first needs its pixels; a picture that
    // cannot be decoded fails that operation and leaves the image empty.
    if (!call(picture_.get()) && picture_->GetWidth() == 0) Lose(L, function);
}

template <const char* Name, bool (IPlainImage::*Operation)()>
int ScriptImage::Transform(lua_State* L) {
    if (!Usable(L, Name)) return 0;
    CheckArgCount(L, Name, 0);
    Apply(L, Name, [](IPlainImage* picture) { return (picture->*Operation)(); });
    return 0;
}

template <const char* Name, bool (IPlainImage::*Operation)(int)>
int ScriptImage::Strength(lua_State* L) {
    if (!Usable(L, Name) || !ArgumentsPass(L, Name, 1, 1, 1)) return 0;
    int strength = IntegerArg(L, 1);
    Apply(L, Name, [strength](IPlainImage* picture) { return (picture->*Operation)(strength); });
    return 0;
}

bool ScriptImage::Encode(lua_State* L, const char* function, const std::string& type, IStream* output) {
    if (picture_->Save(output, type.c_str())) return true;
    if (picture_->GetWidth() == 0) Lose(L, function);
    else ReportScriptError(L, function, "the picture cannot be saved as '" + type + "'");
    return false;
}

int ScriptImage::Save(lua_State* L) {
    const char* name = "Image::Save";
    if (!Usable(L, name) || !CheckArgCount(L, name, 1)) return 0;
    std::optional<std::string> target = ConfinedAlbumName(L, name, TextOrEmpty(L, 1));
    ScriptRun& run = RunOf(L);
    if (!target || !run.Host) return 0;
    std::string type = DottedExtension(*target);
    StreamRef encoded(CreateMemoryStream());
    if (!Encode(L, name, type.empty() ? ".jpg" : type, encoded.get())) return 0;
    std::vector<uint8_t> bytes;
    if (Failed(encoded->Seek(0, SeekOrigin::Begin, nullptr)) || !ReadAll(encoded.get(), bytes)) return 0;
    IStream* output = run.Host->CreateOutputStream(qv_string(target->c_str()));
    if (!output || !WriteAndCommit(output, bytes)) {
        ReportScriptError(L, name, "cannot write " + *target);
    }
    if (output) run.Host->ReleaseStream(output);
    return 0;
}

int ScriptImage::Resize(lua_State* L) {
    if (!Usable(L, "Image::Resize")) return 0;
    int count = lua_gettop(L);
    if (count != 2 && count != 3) {
        CheckArgCount(L, "Image::Resize", 2);
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        if (!CheckNumberArg(L, "Resize", i)) return 0;
    }
    int w = IntegerArg(L, 1), h = IntegerArg(L, 2);
    int keepAspect = count == 3 && IntegerArg(L, 3) == 0 ? 0 : 1;
    Apply(L, "Image::Resize", [&](IPlainImage* picture) { return picture->ResizeKeepAspect(w, h, keepAspect); });
    return 0;
}

// The three readers of the album's list need an object only to be called on.
int ScriptImage::GetImgName(lua_State* L) {
    return PushPictureText(L, "Image::GetImgName", &QVImageInfo::Name);
}

int ScriptImage::GetImgFolder(lua_State* L) {
    return PushPictureText(L, "Image::GetImgFolder", &QVImageInfo::Album);
}

int ScriptImage::GetImgDescription(lua_State* L) {
    const char* name = "Image::GetImgDescription";
    int count = lua_gettop(L);
    if (count != 1 && count != 2 && !CheckArgCount(L, name, 1)) return 0;
    if (!CheckNumberArg(L, "GetImgDescription", 1)) return 0;
    const QVImageInfo* picture = AlbumPicture(L, IntegerArg(L, 1));
    if (!picture) return 0;
    bool tagged = count < 2 || lua_toboolean(L, 2);
    std::string description = picture->Description.str();
    lua_pushstring(L, (tagged ? WithLineBreakTags(description) : description).c_str());
    return 1;
}

template <const char* Name, int (IPlainImage::*Measure)()>
int ScriptImage::Dimension(lua_State* L) {
    if (!Usable(L, Name)) return 0;
    CheckArgCount(L, Name, 0);
    lua_pushnumber(L, (picture_.get()->*Measure)());
    return 1;
}

int ScriptImage::DropShadow(lua_State* L) {
    const char* name = "Image::DropShadow";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 4, 1, 3)) return 0;
    int dx = IntegerArg(L, 1), dy = IntegerArg(L, 2), radius = IntegerArg(L, 3), colour = ImageColour(L, 4);
    Apply(L, name, [&](IPlainImage* picture) { return picture->DropShadow(dx, dy, radius, colour); });
    return 0;
}

int ScriptImage::BitBlit(lua_State* L) {
    const char* name = "Image::BitBlit";
    if (!Usable(L, name)) return 0;
    ScriptImage* other = ScriptClass<ScriptImage>::CheckArgument(L, 1);
    PlainPoint at = ScriptClass<ScriptPoint>::CheckArgument(L, 2)->Position();
    if (!other->Usable(L, name)) return 0;
    IPlainImage* source = other->picture_.get();
    Apply(L, name, [&](IPlainImage* picture) { return picture->BitBlit(source, &at, 1.0); });
    if (other->picture_ && other->picture_->GetWidth() == 0) other->Lose(L, name);
    return 0;
}

int ScriptImage::ResizeCut(lua_State* L) {
    const char* name = "Image::ResizeCut";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 2, 1, 2)) return 0;
    int w = IntegerArg(L, 1), h = IntegerArg(L, 2);
    Apply(L, name, [&](IPlainImage* picture) { return picture->ResizeCut(w, h); });
    return 0;
}

int ScriptImage::Rotate(lua_State* L) {
    const char* name = "Image::Rotate";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 1, 1, 1)) return 0;
    double radians = lua_tonumber(L, 1) * kDegreesToRadians;
    Apply(L, name, [&](IPlainImage* picture) { return picture->Rotate(radians); });
    return 0;
}

int ScriptImage::Border(lua_State* L) {
    const char* name = "Image::Border";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 3, 1, 3)) return 0;
    int width = IntegerArg(L, 1), colour = ImageColour(L, 2), inside = IntegerArg(L, 3);
    Apply(L, name, [&](IPlainImage* picture) { return picture->Border(width, colour, inside); });
    return 0;
}

int ScriptImage::RoundedBorder(lua_State* L) {
    const char* name = "Image::RoundedBorder";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 3, 1, 3)) return 0;
    int width = IntegerArg(L, 1), colour = ImageColour(L, 2), radius = IntegerArg(L, 3);
    Apply(L, name, [&](IPlainImage* picture) { return picture->RoundedBorder(width, colour, radius); });
    return 0;
}

int ScriptImage::AddImage(lua_State* L) {
    const char* name = "Image::AddImage";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 6, 2, 6)) return 0;
    std::string file = ScriptFolderFile(L, 1);
    int x = IntegerArg(L, 2), y = IntegerArg(L, 3), position = IntegerArg(L, 4), useAlpha = IntegerArg(L, 5),
        transparency = IntegerArg(L, 6);
    Apply(L, name, [&](IPlainImage* picture) {
        return picture->AddImage(file.c_str(), x, y, position, useAlpha, transparency);
    });
    return 0;
}

int ScriptImage::AddWatermark(lua_State* L) {
    const char* name = "Image::AddWatermark";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 3, 2, 3)) return 0;
    std::string file = ScriptFolderFile(L, 1);
    int position = IntegerArg(L, 2), transparency = IntegerArg(L, 3);
    Apply(L, name, [&](IPlainImage* picture) { return picture->AddWatermark(file.c_str(), position, transparency); });
    return 0;
}

int ScriptImage::ResizeCanvas(lua_State* L) {
    const char* name = "Image::ResizeCanvas";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 4, 1, 4)) return 0;
    int dw = IntegerArg(L, 1), dh = IntegerArg(L, 2), position = IntegerArg(L, 3), colour = ImageColour(L, 4);
    Apply(L, name, [&](IPlainImage* picture) { return picture->ResizeCanvas(dw, dh, position, colour); });
    return 0;
}

int ScriptImage::SetBgColor(lua_State* L) {
    const char* name = "Image::SetBgColor";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 1, 1, 1)) return 0;
    int colour = ImageColour(L, 1);
    Apply(L, name, [&](IPlainImage* picture) { return picture->SetBgColor(colour); });
    return 0;
}

int ScriptImage::SetBgImage(lua_State* L) {
    const char* name = "Image::SetBgImage";
    if (!Usable(L, name) || !CheckArgCount(L, name, 1)) return 0;
    std::string file = ScriptFolderFile(L, 1);
    Apply(L, name, [&](IPlainImage* picture) { return picture->SetBgImage(file.c_str()); });
    return 0;
}

int ScriptImage::TextOutput(lua_State* L) {
    const char* name = "Image::TextOutput";
    if (!Usable(L, name) || !CheckArgCount(L, name, 4)) return 0;
    const ScriptFont* font = ScriptClass<ScriptFont>::CheckArgument(L, 1);
    PlainPoint at = ScriptClass<ScriptPoint>::CheckArgument(L, 3)->Position();
    std::string text = TextOrEmpty(L, 2);
    int colour = ImageColour(L, 4);
    PlainFont textFont = font->TextFont();
    Apply(L, name, [&](IPlainImage* picture) { return picture->TextOut(textFont, text.c_str(), &at, colour); });
    return 0;
}

int ScriptImage::Colorize(lua_State* L) {
    const char* name = "Image::Colorize";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 3, 1, 3)) return 0;
    int colours[3] = {ImageColour(L, 1), ImageColour(L, 2), ImageColour(L, 3)};
    Apply(L, name, [&](IPlainImage* picture) { return picture->Colorize(kThreeColourStops, colours, 3); });
    return 0;
}

int ScriptImage::SetJPGQuality(lua_State* L) {
    const char* name = "Image::SetJPGQuality";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 1, 1, 1)) return 0;
    picture_->SetJpegQuality(IntegerArg(L, 1));
    return 0;
}

int ScriptImage::Sepia(lua_State* L) {
    const char* name = "Image::Sepia";
    if (!Usable(L, name)) return 0;
    CheckArgCount(L, name, 0);
    Apply(L, name, [](IPlainImage* picture) { return picture->Colorize(kThreeColourStops, kSepiaColours, 3); });
    return 0;
}

int ScriptImage::CopySourceFileTo(lua_State* L) {
    const char* name = "Image::Image::CopySourceFileTo";
    if (!CheckArgCount(L, name, 1) || !lua_isstring(L, 1)) return 0;
    std::optional<std::string> target = ConfinedAlbumName(L, name, TextOrEmpty(L, 1));
    if (!target) return 0;
    *target += DottedExtension(path_);
    std::optional<std::string> output = AlbumOutputPath(L, name, *target, false);
    if (output && !path_.empty()) {
        if (!qv::CreateFolders(qv::ParentFolder(*output)) || !CopyOneFile(path_, *output, true)) {
            ReportScriptError(L, name, "cannot copy " + path_ + " to " + *target);
        }
    }
    lua_pushstring(L, target->c_str());
    return 1;
}

int ScriptImage::GetImageID(lua_State* L) {
    lua_pushstring(L, FileIdentifier(path_).c_str());
    return 1;
}

int ScriptImage::Base64(lua_State* L) {
    const char* name = "Image::Base64";
    if (!Usable(L, name)) return 0;
    std::string type = TextOrEmpty(L, 1);
    StreamRef encoded(CreateMemoryStream());
    Encode(L, name, type, encoded.get());
    if (!picture_) return 0;
    ScriptClass<ScriptMemoryFile>::Push(L, std::make_unique<ScriptMemoryFile>(Base64FromStream(encoded.get())));
    return 1;
}

int ScriptImage::ResizeFitTo(lua_State* L) {
    const char* name = "Image::ResizeFitTo";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 4, 1, 4)) return 0;
    int w = IntegerArg(L, 1), h = IntegerArg(L, 2), position = IntegerArg(L, 3), colour = ImageColour(L, 4);
    Apply(L, name, [&](IPlainImage* picture) {
        return picture->ResizeKeepAspect(w, h, 1) &&
               picture->ResizeCanvas(w - picture->GetWidth(), h - picture->GetHeight(), position, colour);
    });
    return 0;
}

int ScriptImage::ImageBorder(lua_State* L) {
    const char* name = "Image::ImageBorder";
    if (!Usable(L, name) || !ArgumentsPass(L, name, 3, 2, 3)) return 0;
    std::string file = ScriptFolderFile(L, 1);
    int width = IntegerArg(L, 2), height = IntegerArg(L, 3);
    Apply(L, name, [&](IPlainImage* picture) { return picture->ImageBorder(file.c_str(), width, height); });
    return 0;
}

int ScriptImage::AddTextWatermark(lua_State* L) {
    const char* name = "Image::AddTextWatermark";
    if (!Usable(L, name) || !CheckArgCount(L, name, 4)) return 0;
    const ScriptFont* font = ScriptClass<ScriptFont>::CheckArgument(L, 2);
    std::string text = TextOrEmpty(L, 1);
    int transparency = IntegerArg(L, 3), colour = ImageColour(L, 4);
    PlainFont textFont = font->TextFont();
    Apply(L, name, [&](IPlainImage* picture) {
        return picture->AddTextWatermark(text.c_str(), textFont, transparency, colour);
    });
    return 0;
}

}  // namespace tessary
