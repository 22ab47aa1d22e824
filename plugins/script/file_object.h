// The script classes File and MemoryFile: the pages a script writes into the album, and texts
// it reads from its template (whole files or the part between two markers), changes and
// appends to them.
//
// A File writes through a file stream that replaces its target when it is finished: when the
// object is collected, or when the generation run finishes its files (FinishScriptFiles), so a
// page is complete on disk when GenerateAlbum has returned. Texts are written as text files
// hold them: a line feed becomes a carriage return and a line feed.
#pragma once

#include <memory>
#include <string>

#include "script_class.h"
#include "stream.h"

namespace tessary {

struct ScriptRun;

class ScriptMemoryFile {
public:
    static constexpr const char* kClassName = "MemoryFile";
    static const ScriptMethod<ScriptMemoryFile> kMethods[];
    // MemoryFile(name) or MemoryFile(name, start marker, end marker): the text of the named file
    // of the script's folder, or of its part after the first start marker and before the next
    // end marker; empty when the file cannot be read or the start marker does not occur.
    static std::unique_ptr<ScriptMemoryFile> Construct(lua_State* L);
    explicit ScriptMemoryFile(std::string text = {}) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }

    int Replace(lua_State* L);
    int MakeQuotedPrintable(lua_State* L);

private:
    std::string text_;
};

class ScriptFile {
public:
    static constexpr const char* kClassName = "File";
    static const ScriptMethod<ScriptFile> kMethods[];
    // File(name): creates or empties the named file in the album folder ("index0.html" unless
    // exactly one name is given). Its folder must exist.
    static std::unique_ptr<ScriptFile> Construct(lua_State* L);
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    int AddFile(lua_State* L);
    int AddString(lua_State* L);
    int GetFileName(lua_State* L);

    // Makes what was written durable under the file's name; false when that failed and no
    // failed write was reported before.
    bool Finish();
    const std::string& Path() const { return path_; }

private:
    ScriptFile() = default;
    void Append(lua_State* L, const char* function, const std::string& text);

    std::string path_;
    IStream* stream_ = nullptr;
    const ScriptRun* run_ = nullptr;
    bool failed_ = false;  // a write failed; reported once
};

// Finishes every File that the state's run still has open, reporting each that could not be
// written to the script log. Later writes to those objects are dropped.
void FinishScriptFiles(lua_State* L);

}  // namespace tessary
