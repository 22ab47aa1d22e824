// The plug-in's templates: every script whose name ends in ".lua" (any letter case) below the
// template folder, at any depth. A template is known by an id made from its path; the plug-in
// keeps the paths of the scripts its scans found for as long as it stays loaded, so an id is
// valid once a scan of the same load has listed it. The records are shared by every template
// manager of the plug-in and may be used from several threads.
#pragma once

#include <string>
#include <string_view>

#include "qv_types.h"

namespace tessary {

// The bytes of the path folded by XOR into four bytes (byte i into byte i mod 4), read as a
// little-endian number with its top bit cleared: ids are never negative, which hosts read as
// "no template".
int TemplatePathId(std::string_view path);

// Scans the folder in the order the file system lists it and appends one entry per script whose
// description was read (through the vector's own operations). The path of every script that
// loaded is recorded under its id, replacing what an earlier script of the same id left.
void ScanTemplates(const std::string& folder, qv_vector<TemplateInfo>* templates);

// The path recorded under id; "" when no scan of this load recorded one.
std::string TemplatePath(int id);
// True while no scan of this load has recorded a path.
bool NoTemplatesRecorded();

}  // namespace tessary
