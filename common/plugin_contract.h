// The contract between the host and its template plug-ins: the four exports of a plug-in module
// and the three interfaces, their operations in binding slot order.
#pragma once

#include "export.h"
#include "qv_types.h"
#include "stream.h"

class IPlainImage;
class IGraphicProcessor;
class IQuivera;

// What a plug-in gives the host.
class IAlbumTemplateManager {
public:
    // Appends one entry per template.
    virtual int GetTemplates(qv_vector<TemplateInfo>* templates) = 0;
    // Nonzero when previewPath now holds the path of a preview picture.
    virtual int GetTemplatePreview(int templateId, qv_string* previewPath, IQuivera* host) = 0;
    virtual int ClosePreview() = 0;
    // Appends the template's parameters with their value lists.
    virtual int GetTemplateParams(int templateId, qv_vector<QVParamInfo>* params) = 0;
    // 0 when the album was generated; -1 after the user cancelled. The plug-in reports its own
    // failures to the user.
    virtual int Generate(int templateId, IQuivera* host) = 0;
    virtual int LaunchAlbum(int templateId, qv_string* albumFolder) = 0;
    // 0 when url was set.
    virtual int GetAlbumUrl(int templateId, qv_string* albumFolder, qv_string* url) = 0;
    // Destroys the manager; the module is freed right after.
    virtual int Release() = 0;
    virtual bool HasFolderSupport(int templateId) = 0;

protected:
    ~IAlbumTemplateManager() = default;
};

// What the host gives a plug-in during Generate and GetTemplatePreview.
class IQuivera {
public:
    // Output names lie inside the album folder; names that climb out are refused.
    virtual IStream* OpenOutputStream(const qv_string& name) = 0;
    virtual IStream* CreateOutputStream(const qv_string& name) = 0;
    // True when that release freed the stream; false for null.
    virtual bool ReleaseStream(IStream* stream) = 0;
    virtual IStream* OpenAlbumImage(int index, qv_string* extension, qv_string* path) = 0;
    virtual IStream* OpenFileStream(const qv_string& path, int unused) = 0;
    // The returned strings and text stay valid until the same operation is called again.
    virtual qv_string* GetImagePath(int index) = 0;
    virtual int CopyImageTo(int index, qv_string name) = 0;
    virtual int CopyFileTo(qv_string source, qv_string name) = 0;
    virtual qv_string* GetImageExtension(int index) = 0;
    virtual qv_string* GetOutputPath(const qv_string& name) = 0;
    // 0, or -1 when no plug-in and template are selected; null params only checks that.
    virtual int GetTemplateParams(qv_vector<QVParamInfo>* params) = 0;
    virtual IGraphicProcessor* GetGraphicProcessor() = 0;
    virtual int EnumImages(qv_vector<QVImageInfo>* images) = 0;
    // True when the user cancelled.
    virtual bool SetProgress(int percent, const char* text) = 0;
    virtual void Reserved() = 0;
    virtual const char* GetImageID(int index) = 0;

protected:
    ~IQuivera() = default;
};

// The host's image service.
class IGraphicProcessor {
public:
    // False for an unknown name; else op->ParamCount is set and the argument types appended.
    virtual bool GetOperationParams(OpInfo* op, qv_vector<QVParamType>* types) = 0;
    virtual IPlainImage* LoadImageSized(QVImageStream source, QVSize size) = 0;
    virtual int Reserved(int unused, OpInfo op) = 0;
    virtual IPlainImage* LoadImage(QVImageStream* source) = 0;
    virtual IPlainImage* CreateImage() = 0;
    virtual int ReleaseImage(IPlainImage* image) = 0;
    // S_OK, E_FAIL or STG_E_CANTSAVE.
    virtual HRESULT Execute(IPlainImage* source, qv_stack<OpInfo>* operations, QVImageStream* output) = 0;
    virtual void SetJpegQuality(int quality) = 0;
    virtual void SetInterpolationMode(int mode) = 0;
    virtual void GetLastOperationName(qv_string* name) = 0;
    virtual ~IGraphicProcessor() = default;
};

// The exports of a plug-in module, found by these unmangled names.
extern "C" {
using GetPluginInfoFn = bool (*)(QVPluginInfo* info);
using CreateTemplateManagerFn = int (*)(IAlbumTemplateManager** manager);
using InstallTemplateFn = int (*)(const char* path, int silent);
using UninstallTemplateFn = int (*)(int templateId, int silent);
}

constexpr const char* kGetPluginInfoExport = "GetPluginInfo";
constexpr const char* kCreateTemplateManagerExport = "CreateTemplateManager";
constexpr const char* kInstallTemplateExport = "InstallTemplate";
constexpr const char* kUninstallTemplateExport = "UninstallTemplate";
