#include "file_object.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <vector>

#include "album_output.h"
#include "file_tools.h"
#include "script_run.h"
#include "text.h"
#include "text_encoders.h"

namespace tessary {

namespace {

// The Files with an open stream, so that a run can commit those of its own before another program
// reads them and before it judges its log.
class OpenFiles {
public:
    void Add(const ScriptRun* run, ScriptFile* file) {
        std::lock_guard lock(mutex_);
        files_.insert({run, file});
    }
    void Remove(const ScriptRun* run, ScriptFile* file) {
        std::lock_guard lock(mutex_);
        files_.erase({run, file});
    }
    std::vector<ScriptFile*> Of(const ScriptRun* run) {
        std::lock_guard lock(mutex_);
        std::vector<ScriptFile*> files;
        for (auto entry = files_.lower_bound({run, nullptr}); entry != files_.end() && entry->first == run; ++entry) {
            files.push_back(entry->second);
        }
        return files;
    }

private:
    std::mutex mutex_;
    std::set<std::pair<const ScriptRun*, ScriptFile*>> files_;
};

OpenFiles& Open() {
    static OpenFiles files;
    return files;
}

// The text MemoryFile(name [, start, end]) holds, from the arguments at 1 and up.
std::string ReadTemplateText(lua_State* L) {
    int count = lua_gettop(L);
    if (count != 1 && count != 3) {
        CheckArgCount(L, "MemoryFile::MemoryFile", 3);
        return std::string();
    }
    std::string bytes;
    if (!ReadScriptFile(L, ScriptFolderFile(L, 1), &bytes)) return std::string();
    std::string text = FromTextFile(bytes);
    if (count == 1) return text;
    std::string start = TextOrEmpty(L, 2);
    size_t begin = text.find(start);
    if (begin == std::string::npos) return std::string();
    begin += start.size();
    size_t end = text.find(TextOrEmpty(L, 3), begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

IStream* OpenScriptFile(lua_State* L, const std::string& path, FileMode mode) {
    errno = 0;
    IStream* stream = OpenFileStream(path, mode);
    if (stream || (errno != EMFILE && errno != ENFILE)) return stream;
    lua_gc(L, LUA_GCCOLLECT, 0);
    return OpenFileStream(path, mode);
}

bool ReadScriptFile(lua_State* L, const std::string& path, std::string* content) {
    StreamRef stream(OpenScriptFile(L, path, FileMode::Read));
    return ReadWholeStream(stream.get(), content);
}

const ScriptMethod<ScriptMemoryFile> ScriptMemoryFile::kMethods[] = {
    {"Replace", &ScriptMemoryFile::Replace},
    {"MakeQuotedPrintable", &ScriptMemoryFile::MakeQuotedPrintable},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptMemoryFile> ScriptMemoryFile::Construct(lua_State* L) {
    return std::make_unique<ScriptMemoryFile>(ReadTemplateText(L));
}

int ScriptMemoryFile::Replace(lua_State* L) {
    if (!CheckArgCount(L, "MemoryFile::Replace", 2)) return 0;
    qv::ReplaceAll(text_, TextOrEmpty(L, 1), TextOrEmpty(L, 2));
    return 0;
}

int ScriptMemoryFile::MakeQuotedPrintable(lua_State*) {
    text_ = QuotedPrintable(text_);
    return 0;
}

const ScriptMethod<ScriptFile> ScriptFile::kMethods[] = {
    {"AddFile", &ScriptFile::AddFile},
    {"AddString", &ScriptFile::AddString},
    {"GetFileName", &ScriptFile::GetFileName},
    {"Close", &ScriptFile::Close},
    {nullptr, nullptr},
};

std::unique_ptr<ScriptFile> ScriptFile::Construct(lua_State* L) {
    std::unique_ptr<ScriptFile> file(new ScriptFile());
    std::string name = CheckArgCount(L, "File", 1) ? TextOrEmpty(L, 1) : "index0.html";
    std::optional<std::string> path = AlbumOutputPath(L, "File", name, false);
    if (!path) return file;
    file->path_ = *path;
    file->run_ = &RunOf(L);
    file->OpenStream(L, "File");
    return file;
}

ScriptFile::~ScriptFile() {
    Commit();
}

bool ScriptFile::OpenStream(lua_State* L, const char* function) {
    std::string written;
    if (committed_ && !ReadScriptFile(L, path_, &written)) written.clear();
    stream_ = OpenScriptFile(L, path_, FileMode::Create);
    committed_ = false;  // a file that cannot be created takes nothing more
    if (!stream_) {
        ReportScriptError(L, function, "cannot create " + path_);
        return false;
    }
    Open().Add(run_, this);
    if (!written.empty() && Failed(stream_->Write(written.data(), written.size(), nullptr)) && !failed_) {
        failed_ = true;
        ReportScriptError(L, function, "cannot write " + path_);
    }
    return true;
}

bool ScriptFile::Commit() {
    if (!stream_) return true;
    Open().Remove(run_, this);
    bool written = Succeeded(stream_->Commit());
    stream_->Release();
    stream_ = nullptr;
    committed_ = true;
    return written || failed_;
}

void ScriptFile::Append(lua_State* L, const char* function, const std::string& text) {
    if (text.empty()) return;
    if (!stream_ && !(committed_ && OpenStream(L, function))) return;
    std::string bytes = ToTextFile(text);
    if (Failed(stream_->Write(bytes.data(), bytes.size(), nullptr)) && !failed_) {
        failed_ = true;
        ReportScriptError(L, function, "cannot write " + path_);
    }
}

int ScriptFile::AddFile(lua_State* L) {
    int count = lua_gettop(L);
    if (count != 1 && count != 3) {
        CheckArgCount(L, "File::AddFile", 3);
        return 0;
    }
    if (ScriptMemoryFile* memory = ScriptClass<ScriptMemoryFile>::Test(L, 1)) {
        Append(L, "File::AddFile", memory->Text());
    } else if (lua_isstring(L, 1)) {
        Append(L, "File::AddFile", ReadTemplateText(L));
    }
    return 0;
}

int ScriptFile::AddString(lua_State* L) {
    if (!CheckArgCount(L, "File::AddString", 1)) return 0;
    Append(L, "File::AddString", TextOrEmpty(L, 1));
    return 0;
}

int ScriptFile::GetFileName(lua_State* L) {
    lua_pushstring(L, path_.c_str());
    return 1;
}

int ScriptFile::Close(lua_State* L) {
    if (!Commit()) ReportScriptError(L, "File::Close", "cannot write " + path_);
    return 0;
}

void CommitScriptFiles(lua_State* L) {
    for (ScriptFile* file : Open().Of(&RunOf(L))) {
        if (!file->Commit()) ReportScriptError(L, "File", "cannot write " + file->Path());
    }
}

}  // namespace tessary
