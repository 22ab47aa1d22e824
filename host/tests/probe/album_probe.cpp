// A template plug-in for the album tests; album_probe.h says what it does and reports.
#include <memory>
#include <string>

#include "album_probe.h"
#include "plain_image.h"
#include "plugin_contract.h"
#include "probe_record.h"

namespace {

void Record(const std::string& call) { qvtest::RecordProbeCall(kAlbumProbeId, call); }

// Appends through the host vector's own operations, as a plug-in of another heap must.
void Add(qv_vector<QVParamInfo>* params, int type, const char* name, std::initializer_list<QVParamValueInfo> values) {
    params->Reserve(params->Count + 1);
    QVParamInfo& param = params->Items[params->Count];
    param.Id = params->Count;
    param.InternalName = name;
    param.FriendlyName = name;
    param.Description = "";
    param.Type = static_cast<QVParamType>(type);
    for (const QVParamValueInfo& value : values) param.Values.PushBack(value);
    ++params->Count;
}

std::string Describe(const QVParamInfo& param) {
    std::string text = "param " + param.InternalName.str() + " type=" + std::to_string(param.Type);
    for (const QVParamValueInfo& value : param.Values) {
        text += " " + std::to_string(value.Kind) + ":" + std::to_string(value.Number) + ":" + value.String.str();
        if (value.FontBlock)
            text += ":" + value.FontBlock->lfFaceName + "/" + std::to_string(value.FontBlock->lfHeight) + "/" +
                    std::to_string(value.FontBlock->lfWeight);
    }
    return text;
}

bool WriteText(IQuivera* host, const char* name, const std::string& text) {
    qv_string target(name);
    IStream* out = host->CreateOutputStream(target);
    if (!out) return false;
    bool written = Succeeded(out->Write(text.data(), text.size(), nullptr)) && Succeeded(out->Commit());
    host->ReleaseStream(out);
    return written;
}

std::string Result(bool ok) {
    return ok ? "yes" : "no";
}

// Loads the first picture with its side file and writes it shrunk to fit 40 x 40.
std::string PictureJob(IQuivera* host) {
    qv_string extension, path;
    IStream* picture = host->OpenAlbumImage(0, &extension, &path);
    if (!picture) return "picture none";
    IStream* side = host->OpenFileStream(qv_string((path.str() + ".exif").c_str()), 0);
    IGraphicProcessor* processor = host->GetGraphicProcessor();
    QVImageStream source;
    source.Format = extension;
    source.Stream = picture;
    source.ExifStream = side;
    std::string text = "picture none";
    if (IPlainImage* image = processor->LoadImage(&source)) {
        text = "picture " + std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight());
        qv_stack<OpInfo> operations;
        OpInfo resize;
        resize.Name = "ResizeKeepAsp";
        resize.ParamCount = 2;
        for (int side40 : {40, 40}) {
            QVParamValue number;
            number.Number = side40;
            resize.Params.PushBack(number);
        }
        operations.Append(resize);
        IStream* out = host->CreateOutputStream(qv_string("thumbs/0.jpg"));
        QVImageStream target;
        target.Format = "jpg";
        target.Stream = out;
        HRESULT executed = processor->Execute(image, &operations, &target);
        text += " thumb=" + Result(out && Succeeded(executed) && Succeeded(out->Commit()));
        if (out) host->ReleaseStream(out);
        processor->ReleaseImage(image);
    }
    if (side) host->ReleaseStream(side);
    host->ReleaseStream(picture);
    return text;
}

class AlbumProbeManager final : public IAlbumTemplateManager {
public:
    int GetTemplates(qv_vector<TemplateInfo>* templates) override {
        Record("GetTemplates");
        for (const auto& [id, name] : {std::pair{1, "Classic"}, std::pair{2, "Folders"}, std::pair{3, "classic"}}) {
            TemplateInfo info;
            info.Id = id;
            info.Name = name;
            info.Description = "A probe template";
            templates->PushBack(info);
        }
        return 0;
    }
    int GetTemplatePreview(int, qv_string*, IQuivera*) override { return 0; }
    int ClosePreview() override { return 0; }
    int GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) override {
        Record("GetTemplateParams " + std::to_string(templateId));
        QVParamValueInfo font = ParamValue(QV_VALUE_DEFAULT, 0);
        auto block = QVFontBlockRef(QVFontBlock{});
        block->lfFaceName = "Verdana";
        block->lfHeight = -13;
        block->lfWeight = 400;
        font.FontBlock = block;
        Add(params, QV_EDIT, "Title", {ParamValue(QV_VALUE_DEFAULT, 0, "Probe album")});
        Add(params, QV_INT_RANGE, "Columns", {ParamValue(QV_VALUE_MIN, 1), ParamValue(QV_VALUE_MAX, 10), ParamValue(QV_VALUE_DEFAULT, 3)});
        Add(params, QV_COMBOBOX, "Layout",
            {ParamValue(QV_VALUE_DEFAULT, 0, "Grid"), ParamValue(QV_VALUE_ENUM, 0, "List"), ParamValue(QV_VALUE_ENUM, 0, "Strip")});
        Add(params, QV_COLOR, "Background", {ParamValue(QV_VALUE_DEFAULT, 0xFFFFFF)});
        Add(params, QV_FONT, "CaptionFont", {font});
        Add(params, QV_URL, "HomePage", {ParamValue(QV_VALUE_DEFAULT, 0, "index.html")});
        Add(params, QV_SLIDER, "Sharpness", {ParamValue(QV_VALUE_MIN, 0), ParamValue(QV_VALUE_MAX, 100), ParamValue(QV_VALUE_DEFAULT, 40)});
        Add(params, QV_SEPARATOR, "Divider", {});
        Add(params, QV_LOCAL_FOLDER, "Extras", {ParamValue(QV_VALUE_DEFAULT, 0, "")});
        Add(params, QV_INT, "Spacing", {ParamValue(QV_VALUE_DEFAULT, 5)});
        // File parameters carry the template's own destination name as a kind-4 entry.
        Add(params, QV_LOCAL_FILE_PATH, "Logo",
            {ParamValue(QV_VALUE_DEFAULT, 0, "/templates/classic/logo.png"), ParamValue(QV_VALUE_INPUTED, 0, "logo.png"),
             ParamValue(QV_VALUE_ENUM, 0, "Pictures|*.png;*.jpg||")});
        Add(params, QV_IMAGE, "Watermark", {ParamValue(QV_VALUE_DEFAULT, 0, "")});
        Add(params, QV_FILE, "Music",
            {ParamValue(QV_VALUE_DEFAULT, 0, ""), ParamValue(QV_VALUE_INPUTED, 0, "music.mp3"), ParamValue(QV_VALUE_ENUM, 0, "Sound|*.mp3||"),
             ParamValue(QV_VALUE_EXTENSION, 0, "mp3")});
        Add(params, QV_BOOL, "ShowDates", {ParamValue(QV_VALUE_DEFAULT, 1)});
        Add(params, QV_STRING, "Caption", {ParamValue(QV_VALUE_DEFAULT, 0, "by me")});
        return 0;
    }
    int Generate(int templateId, IQuivera* host) override {
        Record("Generate " + std::to_string(templateId));
        std::string report = "template " + std::to_string(templateId) + "\n";

        qv_vector<QVParamInfo> params;
        report += "params " + std::to_string(host->GetTemplateParams(&params)) + "\n";
        for (const QVParamInfo& param : params) report += Describe(param) + "\n";

        qv_vector<QVImageInfo> images;
        host->EnumImages(&images);
        for (const QVImageInfo& image : images) {
            std::string extension = host->GetImageExtension(image.Index)->str();
            std::string id = host->GetImageID(image.Index);
            std::string folder = image.Album.IsEmpty() ? "images" : image.Album.str();
            std::string copy = folder + "/" + std::to_string(image.Index) + "." + extension;
            int copied = host->CopyImageTo(image.Index, qv_string(copy.c_str()));
            report += "image " + std::to_string(image.Index) + " name=" + image.Name.str() + " desc=" +
                      image.Description.str() + " album=" + image.Album.str() + " ext=" + extension + " id=" + id +
                      " path=" + host->GetImagePath(image.Index)->str() + " copy=" + copy + ":" + std::to_string(copied) +
                      "\n";
        }

        std::string page = "<html><body>";
        for (const QVImageInfo& image : images) page += "<p>" + image.Name.str() + "</p>";
        page += "</body></html>";
        report += "page " + Result(WriteText(host, "index.html", page)) + "\n";
        qv_string* output = host->GetOutputPath(qv_string("index.html"));
        report += "output " + (output ? output->str() : std::string("none")) + "\n";

        // Names that would leave the album folder.
        report += "escape-stream " + Result(host->CreateOutputStream(qv_string("../escape.txt")) != nullptr) + "\n";
        report += "escape-path " + Result(host->GetOutputPath(qv_string("/tmp/escape.txt")) != nullptr) + "\n";
        report += "escape-copy " + std::to_string(host->CopyImageTo(0, qv_string("pages/../../escape.jpg"))) + "\n";
        report += "escape-file " + std::to_string(host->CopyFileTo(qv_string("/etc/hostname"), qv_string("..\\escape"))) + "\n";
        // The host keeps one fingerprint text at a time: each is copied before the next call.
        std::string pastTheEnd = host->GetImageID(images.Count);
        std::string negative = host->GetImageID(-1);
        report += "missing-image " + std::to_string(host->CopyImageTo(images.Count, qv_string("x.jpg"))) + " " +
                  pastTheEnd + " " + negative + "\n";

        report += PictureJob(host) + "\n";

        for (int step = 1; step <= 4; ++step) {
            std::string status = "Page " + std::to_string(step);
            if (host->SetProgress(step * 25, status.c_str())) {
                report += "cancelled " + std::to_string(step) + "\n";
                WriteText(host, "report.txt", report);
                return -1;
            }
        }
        report += "finished\n";
        WriteText(host, "report.txt", report);
        return 0;
    }
    int LaunchAlbum(int templateId, qv_string* albumFolder) override {
        Record("LaunchAlbum " + std::to_string(templateId) + " " + albumFolder->str());
        return 0;
    }
    int GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) override {
        Record("GetAlbumUrl " + std::to_string(templateId));
        *url = (albumFolder->str() + "/index.html").c_str();
        return 0;
    }
    int Release() override {
        Record("Release");
        delete this;
        return 0;
    }
    bool HasFolderSupport(int templateId) override { return templateId == 2; }
};

}  // namespace

extern "C" {

QV_EXPORT bool GetPluginInfo(QVPluginInfo* info) {
    Record("GetPluginInfo");
    info->SetID(kAlbumProbeId);
    info->SetName("Album probe themes");
    info->SetDescription("Generates a report of what the host gives");
    info->SetCompany("Marbrook");
    info->Version = kAlbumProbeVersion;
    return true;
}

QV_EXPORT int CreateTemplateManager(IAlbumTemplateManager** manager) {
    Record("CreateTemplateManager");
    *manager = new AlbumProbeManager;
    return 0;
}

QV_EXPORT int InstallTemplate(const char*, int) {
    return 0;
}

QV_EXPORT int UninstallTemplate(int, int) {
    return 0;
}

}  // extern "C"
