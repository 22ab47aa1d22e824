// The script classes File and MemoryFile: the pages a script writes into the album, and texts
// it reads from its template (whole files or the part between two markers), changes and
// appends to them.
//
// A File writes through a file stream that replaces its target when it is committed: when the
// script closes it (Close), when the object is collected, and, for every File still open, before
// LaunchEml or LaunchApp starts another program and when the generation run ends
// (CommitScriptFiles). So a page is complete on disk whenever another program may read it and
// when GenerateAlbum has returned. A File that was committed goes on taking what the script
// appends after what it holds, and is committed again the same way. Texts are written as text
// files hold them: a line feed becomes a carriage return and a line feed.
//
// Files are opened through OpenScriptFile: when the process has run out of file handles, the
// script's garbage is collected (which closes the files of objects no longer used) and the file
// is tried once more.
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
    // Commits the file now; a failure is reported in the script log.
    int Close(lua_State* L);

    // Puts what was written under the file's name; false when that failed and no failed write
    // was reported before.
    bool Commit();
    const std::string& Path() const { return path_; }

private:
    ScriptFile() = default;
    // Opens the stream; after a commit, the new stream starts with what the file holds.
    bool OpenStream(lua_State* L, const char* function);
    void Append(lua_State* L, const char* function, const std::string& text);

    std::string path_;
    IStream* stream_ = nullptr;
    const ScriptRun* run_ = nullptr;
    bool committed_ = false;  // written out; the next text opens the file again
    bool failed_ = false;     // a write failed; reported once
};

// Commits every File that the state's run has open, reporting each that could not be written to
// the script log.
void CommitScriptFiles(lua_State* L);

// A file stream opened for the script; when the process is out of file handles (EMFILE, ENFILE),
// the script's garbage is collected and the file tried once more. Null when it cannot be opened.
IStream* OpenScriptFile(lua_State* L, const std::string& path, FileMode mode);
// The whole content of a regular file, opened the same way; false when it cannot be read.
bool ReadScriptFile(lua_State* L, const std::string& path, std::string* content);

}  // namespace tessary
