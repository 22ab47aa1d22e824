#include "file_object.h"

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

// The Files still open, so that a run can finish those of its own before it judges its log.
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
    if (!ReadWholeFile(ScriptFolderFile(L, 1), &bytes)) return std::string();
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
    {nullptr, nullptr},
};

std::unique_ptr<ScriptFile> ScriptFile::Construct(lua_State* L) {
    std::unique_ptr<ScriptFile> file(new ScriptFile());
    std::string name = CheckArgCount(L, "File", 1) ? TextOrEmpty(L, 1) : "index0.html";
    std::optional<std::string> path = AlbumOutputPath(L, "File", name, false);
    if (!path) return file;
    file->path_ = *path;
    file->stream_ = OpenFileStream(file->path_, FileMode::Create);
    if (!file->stream_) {
        ReportScriptError(L, "File", "cannot create " + file->path_);
        return file;
    }
    file->run_ = &RunOf(L);
    Open().Add(file->run_, file.get());
    return file;
}

ScriptFile::~ScriptFile() {
    Finish();
}

bool ScriptFile::Finish() {
    if (!stream_) return true;
    Open().Remove(run_, this);
    bool written = Succeeded(stream_->Commit());
    stream_->Release();
    stream_ = nullptr;
    return written || failed_;
}

void ScriptFile::Append(lua_State* L, const char* function, const std::string& text) {
    if (!stream_ || text.empty()) return;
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

void FinishScriptFiles(lua_State* L) {
    for (ScriptFile* file : Open().Of(&RunOf(L))) {
        if (!file->Finish()) ReportScriptError(L, "File", "cannot write " + file->Path());
    }
}

}  // namespace tessary
