// ImageJob: one picture that a page asked for with an operation block, queued until every page
// is written (operation_blocks.h queues, picture_jobs.h runs).
#pragma once

#include <map>
#include <string>

#include "qv_types.h"
#include "text.h"

namespace qv::tmpl {

struct ImageJob {
    std::string TargetType;  // the output's type: its name's extension with the "."
    std::string SourceType;  // a template file's extension with the "."; empty for an album picture
    // The source's full path; empty for a picture drawn from nothing. When SourceMissing, what
    // the page named instead: an album picture whose file is gone, or a template file outside
    // the template folder, which is never read.
    std::string SourcePath;
    bool SourceMissing = false;
    std::string OutputName;  // relative to the album folder
    qv_stack<OpInfo> Operations;  // what the graphic processor runs, in order
};

// Whether an operation of a block is the one of that name (written in any case).
inline bool IsNamed(const OpInfo& operation, std::string_view name) {
    return AsciiEqualsNoCase(operation.Name.view(), name);
}

// The queued jobs by output name, in byte order; the first request for a name is kept.
using ImageJobQueue = std::map<std::string, ImageJob>;

}  // namespace qv::tmpl
