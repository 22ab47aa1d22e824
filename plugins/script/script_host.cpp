#include "script_host.h"

#include "script_classes.h"
#include "script_globals.h"
#include "script_run.h"

namespace tessary {

namespace {

// The script's folder, ending in '/', or "" for a path without one.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ErrorsInFile(const std::string& path) {
    return "errors in file " + path;
}

}  // namespace

TemplateDescription RunGetTemplateDescription(const std::string& path) {
    TemplateDescription result;
    ScriptRun run;
    ScriptState state(run);
    bool ready = state.Protected(RegisterHostGlobals);
    run.Log.Open(ScriptLogPath(path));
    if (ready && state.RunScript(path)) {
        std::vector<std::string> texts;
        std::string error;
        if (state.CallFunction("GetTemplateDescription", {}, 2, &texts, &error)) {
            result.outcome = TemplateDescription::Described;
            result.Name = texts[0];
            result.Description = texts[1];
        } else {
            result.outcome = TemplateDescription::NotDescribed;
            run.Log.Write(error + "\n");
        }
    }
    if (result.outcome == TemplateDescription::Described) {
        run.Log.Close();
    } else {
        run.Log.Write(ErrorsInFile(path));
        run.Log.CloseAndShow();
    }
    return result;
}

void RunSetTemplateParams(const std::string& path, qv_vector<QVParamInfo>* params) {
    params->Clear();
    ScriptRun run;
    run.ParamList = params;
    ScriptState state(run);
    bool ready = state.Protected([](lua_State* L) {
        RegisterHostGlobals(L);
        RegisterParameterConstants(L);
        RegisterParameterClasses(L);
    });
    run.Log.Open(ScriptLogPath(path));
    if (!ready || !state.RunScript(path)) {
        run.Log.Close();
        return;
    }
    // A theme without parameters has no SetTemplateParams; its failure alone is not worth a log.
    state.CallFunction("SetTemplateParams", {}, 0, nullptr, nullptr);
    if (run.Log.IsEmpty()) run.Log.CloseAndDelete();
    else run.Log.CloseAndShow();
}

int RunGenerateAlbum(const std::string& path, IQuivera* host) {
    ScriptRun run;
    TakeCarriedValues(run);
    run.Host = host;
    host->EnumImages(&run.PictureList);
    run.Folder = FolderOf(path);
    bool generated = false;
    {
        ScriptState state(run);
        bool ready = state.Protected([](lua_State* L) {
            RegisterHostGlobals(L);
            RegisterGenerationClasses(L);
            RegisterAlbumGlobals(L);
        });
        run.Log.Open(ScriptLogPath(path));
        // Parameters come last, so one named like a global or class replaces it for the script.
        ready = ready && state.Protected([&run](lua_State* L) { ImportHostParams(L, run); });
        if (!ready || !state.RunScript(path)) {
            run.Log.Write(ErrorsInFile(path));
            run.Log.CloseAndShow();
        } else {
            std::string error;
            generated = state.CallFunction("GenerateAlbum", {}, 0, nullptr, &error);
            state.Protected(FinishGenerationClasses);
            if (generated && run.Log.IsEmpty()) {
                run.Log.CloseAndDelete();
            } else {
                if (!generated) run.Log.Write(error + "\n");
                run.Log.Write(ErrorsInFile(path));
                run.Log.CloseAndShow();
            }
        }
    }
    KeepCarriedValues(run);
    return generated && !run.Cancelled ? 0 : -1;
}

bool RunGetUrlBase(const std::string& path, std::string* page) {
    ScriptRun run;
    ScriptState state(run);
    std::vector<std::string> texts;
    if (!state.Protected(RegisterHostGlobals) || !state.RunScript(path) ||
        !state.CallFunction("GetUrlBase", {}, 1, &texts, nullptr)) {
        return false;
    }
    *page = texts[0];
    return true;
}

void RunLaunchAlbum(const std::string& path, const std::string& albumFolder) {
    ScriptRun run;
    ScriptState state(run);
    if (state.Protected(RegisterHostGlobals) && state.RunScript(path)) {
        state.CallFunction("LaunchAlbum", {albumFolder}, 0, nullptr, nullptr);
    }
}

}  // namespace tessary
