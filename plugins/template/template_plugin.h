// Webloom and Corvane: the template plug-in, one source tree built twice (the flavours of
// plugin_flavour.h). Each module exports only the four entry points of plugin_contract.h
// (plugin_exports.cpp); behind them:
//   html_module.h           CHTMLModule, the template manager handed to the host
//   template_installer.h    CTemplateInstaller: the installed templates in the hive; installing,
//                           proving and removing templates; the values and descriptions by ID
//   template_description.h  the info.td reader: General values, pages, parameters
//                           (HTMLQVParamInfo, TemplatePage)
//   template_page.h         loading a page file into the XML document model
//   tokenizer.h, expression.h  the template language
#pragma once

#include "html_module.h"
#include "plugin_flavour.h"
#include "template_description.h"
#include "template_installer.h"
#include "template_page.h"
