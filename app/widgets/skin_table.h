// The numbered skin images and their files. Each is a PNG drawn at twice its size in layout
// pixels, so that it stays sharp on high-DPI screens; app/resources renders every one of them.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qv::ui {

struct SkinImageFile {
    int number;
    const char* file;
};

// The picture the add-images page shows over its empty lists, and its size in layout pixels.
inline constexpr char kEmptyListPictureFile[] = "listboxsplash.png";
inline constexpr int kEmptyListPictureWidth = 408, kEmptyListPictureHeight = 130;

inline constexpr SkinImageFile kSkinImageFiles[] = {
    {182, "back.png"},         {184, "next.png"},          {188, "cancel.png"},          {189, "help.png"},
    {202, "add.png"},          {203, "enhance.png"},       {204, "print.png"},           {205, "remove.png"},
    {208, "showtips.png"},     {209, "generate.png"},      {210, "support.png"},         {211, "savesetting.png"},
    {212, "addtofav.png"},     {213, "savepwd.png"},       {214, "anonymous.png"},       {215, "addfolder.png"},
    {228, "done.png"},         {229, "browse.png"},        {231, "createproject.png"},   {232, "modifyproject.png"},
    {239, "step0.png"},        {240, "step1.png"},         {241, "step2.png"},           {242, "step3.png"},
    {243, "step4.png"},        {245, "step5.png"},         {248, "remove_fold.png"},     {249, "create_fold.png"},
    {250, "transfer.png"},     {253, "ftpclose.png"},      {254, "ftpconnect.png"},      {255, "ftplogin.png"},
    {256, "ftppwd.png"},       {257, "save_pwd.png"},      {259, "ftpaddress.png"},      {260, "ftpenter.png"},
    {261, "dlgok.png"},        {262, "dlgcancel.png"},     {263, "delete.png"},          {264, "find.png"},
    {265, "step6.png"},        {266, "continue_qv.png"},   {267, "close_qv.png"},        {268, "publish.png"},
    {269, "ch_font.png"},      {270, "ch_color.png"},      {271, "ftphelp.png"},         {272, "knob_apply.png"},
    {273, "knob_install.png"}, {274, "knob_uninstall.png"}, {281, "up.png"},
    {282, "down.png"},         {283, "download.png"},      {284, "change.png"},          {291, "top.png"},
    {292, "bottom.png"},       {293, "rotateright.png"},   {294, "rotateleft.png"},      {295, "autolevels.png"},
    {297, "edittitle.png"},    {298, "includesubfolders.png"}, {299, "viewalbum.png"},   {300, "renamealbum.png"},
    {301, "printalbum.png"},   {302, "property.png"},      {303, "openalbum.png"},       {304, "bgcontrol.png"},
    {305, "bgexif.png"},       {400, "exif.png"},          {401, "chkbox.png"},          {402, "checkall.png"},
    {403, "uncheckall.png"},   {404, "apptoall.png"},      {405, "addcomment.png"},      {406, "replacecomment.png"},
    {407, "step3planka.png"},  {32811, "import.png"},
};

// How many device pixels a skin file has per layout pixel.
inline constexpr double kSkinScale = 2.0;

// The file of a skin image number; "" for a number without one.
inline std::string_view SkinImageFileName(int number) {
    auto found = std::find_if(std::begin(kSkinImageFiles), std::end(kSkinImageFiles),
                              [number](const SkinImageFile& entry) { return entry.number == number; });
    return found == std::end(kSkinImageFiles) ? std::string_view() : found->file;
}

}  // namespace qv::ui
