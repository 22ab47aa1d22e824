#include "file_tools.h"
#include "lua50.h"
#include "source_rewrite.h"

namespace lua50 {

namespace {

// True for a chunk that the engine would read as bytecode: its first byte (after a first line
// starting with '#') is the escape that begins the bytecode signature.
bool IsPrecompiled(std::string_view source) {
    if (!source.empty() && source[0] == '#') {
        size_t lineEnd = source.find('\n');
        source = lineEnd == std::string_view::npos ? std::string_view() : source.substr(lineEnd + 1);
    }
    return !source.empty() && source[0] == LUA_SIGNATURE[0];
}

// The chunk name as the engine shows it in messages.
std::string ShownName(const std::string& chunkName) {
    if (!chunkName.empty() && (chunkName[0] == '@' || chunkName[0] == '=')) return chunkName.substr(1);
    return chunkName;
}

}  // namespace

int LoadChunk(lua_State* L, std::string_view source, const std::string& chunkName) {
    // Bytecode is not verified by the engine, so a crafted chunk could break the process.
    if (IsPrecompiled(source)) {
        lua_pushfstring(L, "%s: precompiled chunks are not accepted", ShownName(chunkName).c_str());
        return LUA_ERRSYNTAX;
    }
    std::string rewritten = RewriteSource(source);
    return luaL_loadbuffer(L, rewritten.data(), rewritten.size(), chunkName.c_str());
}

int LoadFile(lua_State* L, const std::string& path) {
    std::string source;
    if (!tessary::ReadWholeFile(path, &source)) {
        lua_pushfstring(L, "cannot open %s", path.c_str());
        return LUA_ERRFILE;
    }
    return LoadChunk(L, source, "@" + path);
}

}  // namespace lua50
