#include "qv_types.h"

TemplateInfo& TemplateInfo::Assign(const TemplateInfo& other) {
    if (this == &other) return *this;
    Id = other.Id;
    Name = other.Name;
    Description = other.Description;
    return *this;
}

TemplateInfo::~TemplateInfo() = default;

QVPluginInfo& QVPluginInfo::Assign(const QVPluginInfo& other) {
    if (this == &other) return *this;
    Company = other.Company;
    ID = other.ID;
    Name = other.Name;
    Description = other.Description;
    Version = other.Version;
    return *this;
}

void QVPluginInfo::SetCompany(const char* text) { Company = text; }
void QVPluginInfo::SetID(const char* text) { ID = text; }
void QVPluginInfo::SetName(const char* text) { Name = text; }
void QVPluginInfo::SetDescription(const char* text) { Description = text; }
const char* QVPluginInfo::GetCompany() const { return Company.c_str(); }
const char* QVPluginInfo::GetID() const { return ID.c_str(); }
const char* QVPluginInfo::GetName() const { return Name.c_str(); }
const char* QVPluginInfo::GetDescription() const { return Description.c_str(); }

QVPluginInfo::~QVPluginInfo() = default;
