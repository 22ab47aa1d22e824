// Any bytes as a theme's album script, run as a generation run runs it: the chunk loader and the
// rewriter read it, the main chunk runs with the host's globals, the script classes and the
// album's globals and parameters, then GenerateAlbum is called on an album of three pictures held
// in memory. The functions that start programs, load native modules or open files anywhere are
// taken away first, so that a fuzzed script can do no harm to the machine; every script runs at
// most a few million instructions in at most 256 MB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <lua.hpp>

#include "folders.h"
#include "graphic_processor.h"
#include "paths.h"
#include "script_classes.h"
#include "script_globals.h"
#include "script_run.h"

namespace {

constexpr int kInstructionBatch = 10'000;
constexpr int kInstructionBatches = 300;
constexpr int64_t kMemoryLimit = int64_t{256} << 20;

std::string scriptPath;

struct Budget {
    lua_Alloc allocate = nullptr;
    void* allocator = nullptr;
    int64_t used = 0;  // since the state was handed over; blocks made before may take it below 0
    int batches = 0;
};
Budget budget;

void* LimitedAllocate(void* ud, void* block, size_t oldSize, size_t newSize) {
    auto* limits = static_cast<Budget*>(ud);
    if (newSize > oldSize && limits->used + static_cast<int64_t>(newSize - oldSize) > kMemoryLimit) return nullptr;
    void* result = limits->allocate(limits->allocator, block, oldSize, newSize);
    if (result || newSize == 0) limits->used += static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
    return result;
}

void CountInstructions(lua_State* L, lua_Debug*) {
    if (++budget.batches > kInstructionBatches) luaL_error(L, "the script ran too long");
}

void TakeAwayDangerousGlobals(lua_State* L) {
    for (const char* name : {"LoadIO", "LoadCustom", "LaunchApp", "LaunchEml"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
}

// The album's host with nothing on disk: pictures without files, output that goes nowhere, the
// real graphic processor.
class MemoryHost final : public IQuivera {
public:
    MemoryHost(qv_vector<QVImageInfo> pictures, qv_vector<QVParamInfo> params)
        : pictures_(std::move(pictures)), params_(std::move(params)) {}

    IStream* OpenOutputStream(const qv_string&) override { return nullptr; }
    IStream* CreateOutputStream(const qv_string&) override { return nullptr; }
    bool ReleaseStream(IStream*) override { return false; }
    IStream* OpenAlbumImage(int, qv_string*, qv_string*) override { return nullptr; }
    IStream* OpenFileStream(const qv_string&, int) override { return nullptr; }
    qv_string* GetImagePath(int) override { return &empty_; }
    int CopyImageTo(int, qv_string) override { return 0; }
    int CopyFileTo(qv_string, qv_string) override { return 0; }
    qv_string* GetImageExtension(int) override { return &extension_; }
    qv_string* GetOutputPath(const qv_string&) override { return nullptr; }
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override {
        if (params) *params = params_;
        return 0;
    }
    IGraphicProcessor* GetGraphicProcessor() override { return &processor_; }
    int EnumImages(qv_vector<QVImageInfo>* images) override {
        for (const QVImageInfo& picture : pictures_) images->PushBack(picture);
        return 0;
    }
    bool SetProgress(int, const char*) override { return false; }
    void Reserved() override {}
    const char* GetImageID(int) override { return "v1"; }

private:
    qv_vector<QVImageInfo> pictures_;
    qv_vector<QVParamInfo> params_;
    CGProcessor processor_;
    qv_string empty_;
    qv_string extension_{"jpg"};
};

qv_vector<QVImageInfo> Pictures() {
    qv_vector<QVImageInfo> pictures;
    const char* names[] = {"Harbour at dawn", "Market", "Old town"};
    for (int i = 0; i < 3; ++i) {
        QVImageInfo info;
        info.Name = names[i];
        info.Description = i == 1 ? "Stalls on the square" : "";
        info.Album = i == 2 ? "Streets" : "";
        info.Index = i;
        pictures.PushBack(info);
    }
    return pictures;
}

qv_vector<QVParamInfo> Params() {
    qv_vector<QVParamInfo> params;
    for (const char* name : {"Title", "Columns"}) {
        QVParamInfo param;
        param.InternalName = name;
        param.Type = name[0] == 'T' ? QV_EDIT : QV_INT_RANGE;
        QVParamValueInfo value;
        value.Kind = QV_VALUE_INPUTED;
        value.Number = 3;
        value.String = "Summer";
        param.Values.PushBack(value);
        params.PushBack(param);
    }
    return params;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = qv::folders::CreatePrivateFolder("qv-album-script-fuzz-");
    if (folder.empty()) abort();
    scriptPath = qv::JoinPath(folder, "album.lua");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(scriptPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    MemoryHost host(Pictures(), Params());
    tessary::ScriptRun run;
    run.Host = &host;
    host.EnumImages(&run.PictureList);
    run.Folder = qv::ParentFolder(scriptPath) + "/";
    tessary::ScriptState state(run);
    lua_State* L = state.get();
    budget = Budget{};
    budget.allocate = lua_getallocf(L, &budget.allocator);
    lua_setallocf(L, LimitedAllocate, &budget);
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kInstructionBatch);
    bool ready = state.Protected([&run](lua_State* L) {
        tessary::RegisterHostGlobals(L);
        TakeAwayDangerousGlobals(L);
        tessary::RegisterGenerationClasses(L);
        tessary::RegisterAlbumGlobals(L);
        tessary::ImportHostParams(L, run);
    });
    if (ready && state.RunScript(scriptPath)) {
        std::string error;
        state.CallFunction("GenerateAlbum", {}, 0, nullptr, &error);
        state.Protected(tessary::FinishGenerationClasses);
    }
    return 0;
}
