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
#include "recording_host.h"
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

// The album's pictures, which have no files.
void AddPictures(qvtest::RecordingHost& host) {
    host.AddPicture("Harbour at dawn");
    host.AddPicture("Market", "Stalls on the square");
    host.AddPicture("Old town", "", "Streets");
}

void AddParams(qvtest::RecordingHost& host) {
    host.AddParam("Title", QV_EDIT, 3, "Summer");
    host.AddParam("Columns", QV_INT_RANGE, 3, "Summer");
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
    qvtest::RecordingHost host;  // in memory: nothing on disk, the real graphic processor
    AddPictures(host);
    AddParams(host);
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
