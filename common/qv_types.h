// The records that cross the boundaries between the main program, the plug-ins, the plug-in
// manager and the configuration tool. Field order and the slot order of virtual operations are
// part of the plug-in contract.
#pragma once

#include <string>

#include "font_block.h"
#include "qv_string.h"
#include "qv_vector.h"

class IAlbumTemplateManager;
class IStream;

// Parameter types of templates and of image operation arguments.
enum QVParamType : int {
    QV_INT = 0,
    QV_INT_RANGE = 1,
    QV_EDIT = 2,
    QV_COMBOBOX = 3,
    QV_LOCAL_FILE_PATH = 4,
    QV_LOCAL_FOLDER = 5,
    QV_URL = 6,
    QV_COLOR = 7,
    QV_FONT = 8,
    QV_IMAGE = 9,
    QV_BOOL = 10,
    QV_STRING = 11,
    QV_SLIDER = 12,
    QV_FILE = 13,
    QV_SEPARATOR = 14,
};

// Kinds of entries in a parameter's value list.
enum QVValueKind : int {
    QV_VALUE_DEFAULT = 0,    // the template's default; for a list, the chosen entry
    QV_VALUE_MIN = 1,
    QV_VALUE_MAX = 2,
    QV_VALUE_ENUM = 3,       // one choice of a list
    QV_VALUE_INPUTED = 4,    // the value the user set
    QV_VALUE_EXTENSION = 5,  // a file extension that a file parameter accepts
};

// One entry of a parameter's value list. Copies share the font block.
struct QVParamValueInfo {
    int Kind = QV_VALUE_DEFAULT;
    int Number = 0;
    qv_string String;
    QVFontBlockRef FontBlock;  // only for font parameters
};

// A value entry of a kind with its number and text.
inline QVParamValueInfo ParamValue(int kind, int number, const char* text = "") {
    QVParamValueInfo value;
    value.Kind = kind;
    value.Number = number;
    value.String = text;
    return value;
}

// One template parameter.
class QVParamInfo {
public:
    QVParamInfo() = default;
    QVParamInfo(const QVParamInfo&) = default;
    QVParamInfo& operator=(const QVParamInfo&) = default;
    QVParamInfo(QVParamInfo&&) noexcept = default;
    QVParamInfo& operator=(QVParamInfo&&) noexcept = default;
    virtual ~QVParamInfo() = default;

    int Id = 0;
    qv_string InternalName;
    qv_string FriendlyName;
    qv_string Description;
    QVParamType Type = QV_INT;
    qv_vector<QVParamValueInfo> Values;
};

// One argument of an image operation.
struct QVParamValue {
    int Number = 0;
    qv_string String;
    int Type = QV_INT;  // QV_INT, QV_COLOR or QV_STRING
};

// One requested image operation.
struct OpInfo {
    qv_string Name;
    int ParamCount = 0;
    qv_vector<QVParamValue> Params;
};

// One template of a plug-in; Id means something only to the plug-in that listed it.
class TemplateInfo {
public:
    TemplateInfo() = default;
    TemplateInfo(const TemplateInfo& other) { Assign(other); }
    TemplateInfo& operator=(const TemplateInfo& other) { return Assign(other); }

    virtual TemplateInfo& Assign(const TemplateInfo& other);
    virtual ~TemplateInfo();

    int Id = 0;
    qv_string Name;
    qv_string Description;
};

// A plug-in's identity. Version is major * 100 + minor * 10.
class QVPluginInfo {
public:
    QVPluginInfo() = default;
    QVPluginInfo(const QVPluginInfo& other) { Assign(other); }
    QVPluginInfo& operator=(const QVPluginInfo& other) { return Assign(other); }

    virtual QVPluginInfo& Assign(const QVPluginInfo& other);
    virtual void SetCompany(const char* text);
    virtual void SetID(const char* text);
    virtual void SetName(const char* text);
    virtual void SetDescription(const char* text);
    virtual const char* GetCompany() const;
    virtual const char* GetID() const;
    virtual const char* GetName() const;
    virtual const char* GetDescription() const;
    virtual ~QVPluginInfo();

    qv_string Company;
    qv_string ID;
    qv_string Name;
    qv_string Description;
    int Version = 0;
};

// The handle of a loaded module, as the module layer gives it.
using QVModuleHandle = void*;

// The host's record of one installed plug-in. Copies share Manager and Module; releasing them
// is the plug-in manager's job.
class CPluginInfo : public QVPluginInfo {
public:
    CPluginInfo() = default;
    CPluginInfo(const CPluginInfo&) = default;
    CPluginInfo& operator=(const CPluginInfo&) = default;

    std::string Path;
    std::string DefaultTemplateFolder;
    IAlbumTemplateManager* Manager = nullptr;
    QVModuleHandle Module = nullptr;
};

// What the host hands a plug-in for each album picture, in album order.
struct QVImageInfo {
    qv_string Name;
    qv_string Description;
    qv_string Reserved;  // always empty
    qv_string Album;     // the picture's sub-folder in the album, or empty
    int Index = 0;       // from 0; the plug-in passes it back to ask for path, stream, extension
    int ReservedNumber = 0;
};

// The source or target of an image operation. It does not own its streams.
class QVImageStream {
public:
    QVImageStream() = default;
    QVImageStream(const QVImageStream&) = default;
    QVImageStream& operator=(const QVImageStream&) = default;

    virtual ~QVImageStream() = default;
    virtual qv_string* GetFormat() { return &Format; }
    virtual void SetFormat(const qv_string& format) { Format = format; }

    qv_string Format;                // an extension without the dot, such as "jpg"
    IStream* Stream = nullptr;
    IStream* ExifStream = nullptr;   // a source's .exif side file, or none
};

// The width and height pair that crosses the plug-in interface by value.
struct QVSize {
    int cx = 0;
    int cy = 0;
};
