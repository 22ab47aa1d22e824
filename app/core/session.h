// The wizard's session: the one way the pages change the album object. Each operation keeps the
// album's rules (a changed theme drops the parameter list, any change of the content marks the
// album modified and not generated, renaming keeps both), and long operations run through it so
// that closing the wizard while one runs cancels it and waits for it to return.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "album.h"

namespace qv::wizard {

class CWizardSession {
public:
    explicit CWizardSession(CQuiveraImpl& album);

    // --- The album's state, read-only for the pages.
    const CQuiveraImpl& album() const { return album_; }
    bool IsModified() const { return album_.Modified; }
    bool IsGenerated() const { return album_.Generated; }
    bool IsNewAlbum() const { return album_.NewAlbum; }
    int PluginIndex() const { return album_.PluginIndex; }
    int TemplateId() const { return album_.TemplateId; }
    std::string AlbumPath() const { return album_.AlbumPath.str(); }
    // True when the album's output folder holds an entry that is not hidden.
    bool OutputFolderHasFiles() const;
    // The album's title (its name, or the template's title or name, which then becomes the name).
    std::string Title();
    std::vector<std::string> PicturePaths() const;
    // The selected plug-in's entry file of the generated album, "" when it names none.
    std::string AlbumEntryFile();
    // Opens the generated album in the browser through the plug-in.
    int ShowAlbum();
    // Records the album's Favourites entry.
    void SetFavorite(const std::string& favorite);

    // --- The plug-ins' templates and previews.
    // The templates of the plug-in at that index of the album's list; none without a manager.
    qv_vector<TemplateInfo> TemplatesOf(int pluginIndex) const;
    // The path of a template's preview picture, "" when the plug-in gives none.
    std::string TemplatePreview(int pluginIndex, int templateId);
    void ClosePreviews();
    // The selected template's parameters followed by the two built-in ones (the album fills its
    // list from the plug-in when it is empty); none without a selected template.
    qv_vector<QVParamInfo> Params();

    // --- Changes.
    // A new, empty album with the plug-ins loaded afresh.
    void StartNewAlbum();
    // Opens a project: the album's result code (0 when opened). Opened from the open-album page
    // (fromList), the album no longer counts as new.
    int OpenProject(const std::string& path, bool fromList);
    // Chooses a plug-in and template; when either differs from the current choice, the parameter
    // list is dropped and the album marked modified and not generated. Choosing the same pair
    // again changes nothing.
    void SelectTemplate(int pluginIndex, int templateId);
    // Renames the album: false for an empty name; the flags stay as they were.
    bool Rename(const std::string& name);
    // Hands over the pages' copies: a change of the album's content marks it modified and not
    // generated.
    void SetImages(std::vector<AlbumImage> images);
    // The parameters page's copy; changed says whether the user changed a value.
    void SetParams(const qv_vector<QVParamInfo>& params, bool changed);
    void SetOutputFolder(const std::string& folder);

    // --- Long operations (generation, saving). While one runs, the user interface keeps pumping
    // messages, so a request to close may arrive: RequestClose then sets the progress display's
    // Cancel flag (through the cancel callback) and answers false; once the operation returned,
    // ClosePending tells the caller to close.
    int Generate();
    int Save();
    int RunLongOperation(const std::function<int()>& operation);
    bool Busy() const { return busy_ > 0; }
    void SetCancelCallback(std::function<void()> cancel) { cancel_ = std::move(cancel); }
    // True when the wizard may close now.
    bool RequestClose();
    bool ClosePending() const { return closePending_; }

    // The album released at the end of the run: plug-ins, pictures and parameters.
    void Release();

    // --- For the add-images page.
    // Whether the selected template gives each picture a sub-folder of its own.
    bool TemplateHasFolderSupport() { return album_.QueryTemplateOption(); }
    // A change a page made to its copy before handing it over (a description being typed).
    void MarkChanged() { ContentChanged(); }

private:
    void ContentChanged();

    CQuiveraImpl& album_;
    int busy_ = 0;
    bool closePending_ = false;
    std::function<void()> cancel_;
};

}  // namespace qv::wizard
