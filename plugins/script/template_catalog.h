// The plug-in's templates: every script whose name ends in ".lua" (any letter case) below the
// template folder, at any depth. A template is known by an id made from its path; the plug-in
// keeps the paths of the scripts its scans found while any of its template managers lives, so an
// id is valid once a scan has listed it since the first of them was made. Releasing the last
// manager forgets the paths, as unloading the module would (the module itself stays mapped: the
// values it hands the host carry its code). The records may be used from several threads.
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

// The path recorded under id; "" when none is.
std::string TemplatePath(int id);
// True while no scan has recorded a path since the records were last forgotten.
bool NoTemplatesRecorded();

// Every template manager made and released, so that the last release forgets the paths; true
// when that was the last.
void TemplateManagerMade();
bool TemplateManagerReleased();

}  // namespace tessary
