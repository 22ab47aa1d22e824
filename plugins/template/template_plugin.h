// Webloom and Corvane: the template plug-in, one source tree built twice (the flavours of
// plugin_flavour.h). Each module exports only the four entry points of plugin_contract.h
// (plugin_exports.cpp); behind them:
//   html_module.h           CHTMLModule, the template manager handed to the host
//   template_installer.h    CTemplateInstaller: the installed templates in the hive; installing,
//                           proving and removing templates; the values and descriptions by ID
//   template_description.h  the info.td reader: General values, pages, parameters
//                           (HTMLQVParamInfo, TemplatePage)
//   template_page.h         loading a page file into the XML document model
//   generation_context.h    GenerationContext: one generation run, page by page and pass by pass
//   picture_cursor.h        CPixwright: the pictures each pass of a page gets
//   generation_log.h        the generation log beside the main program
//   page_walk.h             the walk over a page's tree: text passes and element rules, the
//                           language's element names, and the navigation elements (PREVIOUS, NEXT, ...)
//   case_for.h              CASE and FOR: content kept or dropped by a parameter or a picture,
//                           content repeated for a range of numbers
//   page_keys.h             the key pass: parameter keys and the key table
//   param_text.h            the texts of parameter values and their suffix formats
//   variables.h             the variable pass: picture, information, EXIF and page variables
//   operation_blocks.h      the picture operation pass: {#...} blocks queued as picture jobs
//                           (image_job.h)
//   template_files.h        copying the template's other files and the file parameters' files
//   picture_jobs.h          running the picture jobs through the graphic processor, on a pool
//                           of worker threads (worker_pool.h)
//   album_page.h            naming and writing album pages (Corvane's .xml pages in UTF-16)
//   plugin_exception.h      PluginException, the failure that ends a run
//   tokenizer.h, expression.h  the template language's tokenizer and expression pass
#pragma once

#include "generation_context.h"
#include "html_module.h"
#include "plugin_flavour.h"
#include "template_description.h"
#include "template_installer.h"
#include "template_page.h"
