// The script host: the five runs of a template's script. Each run makes a fresh engine state,
// registers what its purpose offers, runs the script's main chunk, calls one global function of
// the script and discards the state; nothing survives in the engine from one run to the next.
// Script problems show only in the script log beside the script (script_log.h).
#pragma once

#include <string>

#include "plugin_contract.h"

namespace tessary {

struct TemplateDescription {
    enum Outcome {
        NotLoaded,     // the script did not load or its main chunk failed
        NotDescribed,  // GetTemplateDescription failed
        Described,
    } outcome = NotLoaded;
    std::string Name;
    std::string Description;
};

// Calls GetTemplateDescription with the host globals only. The log is emptied and stays on disk;
// on failure it gets the message and "errors in file <path>" and is shown.
TemplateDescription RunGetTemplateDescription(const std::string& path);

// Clears params, then lets SetTemplateParams fill it. A log left non-empty is shown, an empty one
// deleted; a script that does not load leaves the engine's message in the log unshown.
void RunSetTemplateParams(const std::string& path, qv_vector<QVParamInfo>* params);

// Generates the album through GenerateAlbum: 0 when the album was generated, -1 when the user
// cancelled or the script failed to load or raised an error. An empty log is deleted; otherwise
// (a failure, or warnings of a successful run) it ends with "errors in file <path>" and is shown.
int RunGenerateAlbum(const std::string& path, IQuivera* host);

// The name of the album's start page from GetUrlBase; false, page unchanged, when the run failed.
bool RunGetUrlBase(const std::string& path, std::string* page);

// Shows the generated album through LaunchAlbum(folder).
void RunLaunchAlbum(const std::string& path, const std::string& albumFolder);

}  // namespace tessary
