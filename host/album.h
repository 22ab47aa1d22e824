// The album object: the main program's model of the album being edited and, at the same time,
// the host that a template plug-in receives as its IQuivera while it generates.
//
// It holds the pictures, the installed plug-ins (bound through Mountwell) with the selected
// plug-in and template, the album's title, output folder and favourites entry, the template's
// parameters with the user's values followed by the two built-in parameters, the project file's
// path and the graphic processor. Projects are saved as XML (.qvp) with a JPEG thumbnail beside
// them, and opened from XML or from the older binary layout.
//
// Settings come from the application profile (Settings\JPEGQuality and InterpolationMode,
// Paths\ProjectPath and LastProjectPath). The object talks to the user only through the progress
// display the program hands it and the process-wide prompt (UserPrompt()), so it runs without a
// display. One album object is used by one thread; several may live at once (the open-album
// page reads saved projects with album objects of its own).
//
// Also offered here: album_folder.h (the content fingerprint and the album folder's names),
// exif_side_file.h (the .exif side file) and thumbnail.h (project thumbnails and icons).
#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

#include "graphic_processor.h"
#include "plugin_contract.h"
#include "plugin_manager.h"
#include "project_xml.h"
#include "result_codes.h"
#include "user_interaction.h"

// One picture of the album: what the plug-ins see of it, and its file.
struct AlbumImage : QVImageInfo {
    qv_string Path;
};

// The summary of the project last read, as the open-album page shows it.
struct AlbumFileInfo {
    qv_string ProjectFile;
    qv_string TemplateName;
    qv_string PluginId;
    int ImageCount = 0;
    qv_string AlbumName;
    qv_string AlbumPath;
    qv_string Favorite;
    QImage Thumbnail;  // the project's icon; null when there is none
};

class CQuiveraImpl final : public IQuivera {
public:
    CQuiveraImpl();
    ~CQuiveraImpl();
    CQuiveraImpl(const CQuiveraImpl&) = delete;
    CQuiveraImpl& operator=(const CQuiveraImpl&) = delete;

    // --- IQuivera: what a plug-in reaches while it generates. Output names are confined to the
    // album folder: a name that is absolute or climbs out with ".." gives null or -1002. Picture
    // indexes outside the list give null, an empty path, "jpg", -1002 or "error_creating_id".
    IStream* OpenOutputStream(const qv_string& name) override;
    IStream* CreateOutputStream(const qv_string& name) override;  // creates the missing folders
    bool ReleaseStream(IStream* stream) override;
    IStream* OpenAlbumImage(int index, qv_string* extension, qv_string* path) override;
    IStream* OpenFileStream(const qv_string& path, int unused) override;
    qv_string* GetImagePath(int index) override;  // empty when the file is missing
    int CopyImageTo(int index, qv_string name) override;
    int CopyFileTo(qv_string source, qv_string name) override;
    qv_string* GetImageExtension(int index) override;
    qv_string* GetOutputPath(const qv_string& name) override;
    // Fills the cache from the selected template when it is empty, then copies it; -1 when no
    // plug-in and template are selected.
    int GetTemplateParams(qv_vector<QVParamInfo>* params) override;
    IGraphicProcessor* GetGraphicProcessor() override;
    // Appends every picture in album order, each with its position as Index.
    int EnumImages(qv_vector<QVImageInfo>* images) override;
    // True when the user cancelled; false while no progress display is shown.
    bool SetProgress(int percent, const char* text) override;
    void Reserved() override;
    const char* GetImageID(int index) override;

    // --- The album.
    // Selection cleared, name emptied, not modified, a new album; loads the plug-ins. False when
    // the plug-in manager cannot start or a plug-in is not valid (those loaded before it stay).
    bool InitPlugins();
    // Starts a new album: pictures, parameters, names and project path emptied, plug-ins loaded
    // afresh.
    void ResetAlbum();
    // Releases the plug-ins, pictures and parameters (at exit, and for temporary album objects).
    void ReleaseAlbum();
    // Generates the album through the selected plug-in under the progress display; the plug-in's
    // result (0 when generated, -1 after the user cancelled). 0 marks the album generated.
    int Generate();

    // The title: the album's name once it was generated or given a folder, else the template's
    // "Title" parameter, else the template's name (each of which becomes the name).
    qv_string GetAlbumTitle();
    // False, and nothing changed, for an empty name.
    bool SetAlbumName(const qv_string& name);
    void SetAlbumPath(const qv_string& path);
    void SetFavorite(const qv_string& favorite);
    qv_string GetAlbumPath() const;
    void GetAlbumFileInfo(AlbumFileInfo& info) const;

    // The selected plug-in, or null when PluginIndex names none; every use of the selection goes
    // through it.
    CPluginInfo* SelectedPlugin();
    // Appends the selected plug-in's templates; -1024 without a selected plug-in.
    int ListTemplates(qv_vector<TemplateInfo>& templates);
    // The selected plug-in's LaunchAlbum, GetAlbumUrl and HasFolderSupport for the selected
    // template; -1 (false) without a selected plug-in.
    int ShowAlbum();
    int GetAlbumEntryFile(qv_string& url);
    bool QueryTemplateOption();

    // The relative path from one file to another, such as "../photos/a.jpg"; false when either
    // path is empty or only one is absolute.
    static bool MakeRelativePath(const qv_string& fromFile, const qv_string& toFile, qv_string& relative);
    // Chooses ProjectPath for a new project in the projects folder, named after the title (asking
    // for a name first); false when there is no projects folder or no name.
    bool MakeProjectPath();
    // Appends JPEGQuality and InterpolationMode, always the last two parameters.
    void AddBuiltinParams();

    // The save command: saves to ProjectPath, choosing one first; the code of SaveProject, or 0
    // when the user chose not to save.
    int SaveProjectCommand();
    // Writes the project and its thumbnail. 0; -1002 when the file cannot be created; -1003 when
    // it cannot be written; -1011 without a selected plug-in; 1223 when the user cancelled. Only
    // 0 clears Modified.
    int SaveProject(const std::string& path);
    // Reads an XML project into the album, asking about a missing plug-in, template or picture
    // when interactive; false when it is no project or the user refused.
    bool LoadProjectXml(const std::string& path, bool interactive);
    // Looks for a missing picture by its file name in the search folders, asking for a further
    // folder when interactive. True to keep the picture (picturePath then names the file found,
    // or is left as it was), false when the user cancelled.
    bool FindMissingImage(const std::string& projectPath, const std::string& relativePath, std::string& picturePath,
                          bool interactive);
    // Opens a project of either layout: 0; -1004 when it cannot be read or the user refused;
    // -1010 when it is damaged or of an unknown version; -1000 for a refused older file.
    int OpenProject(const std::string& path, bool interactive);

    // The display that generation and saving show; none by default.
    void SetProgressDisplay(IProgress* display) { progressDisplay_ = display; }

    // --- The album's state, which the wizard pages change directly.
    AlbumFileInfo FileInfo;
    bool Modified = false;
    bool Generated = false;
    bool NewAlbum = false;
    qv_string ProjectPath;
    qv_string AlbumName;
    qv_string AlbumPath;
    qv_string Favorite;
    std::vector<AlbumImage> Images;
    std::vector<CPluginInfo> Plugins;
    int PluginIndex = -1;
    int TemplateId = -1;
    qv_vector<QVParamInfo> ParamCache;
    CGProcessor Processor;

private:
    // Shows the progress display while one operation runs.
    class ProgressScope {
    public:
        ProgressScope(CQuiveraImpl& album, const char* title);
        ~ProgressScope();
        ProgressScope(const ProgressScope&) = delete;
        ProgressScope& operator=(const ProgressScope&) = delete;

    private:
        CQuiveraImpl& album_;
        bool shown_ = false;
    };

    const AlbumImage* ImageAt(int index) const;
    // The name under which the selected plug-in lists TemplateId; nullopt when it lists none.
    std::optional<std::string> SelectedTemplateName();
    int WriteProject(const std::string& path);
    int OpenLegacyProject(const std::string& path, bool interactive);
    // Select the plug-in of that id and the template of that name; when there is none, ask
    // (false when the user refuses) or take the fallback.
    bool SelectPlugin(const std::string& id, bool interactive, int fallback);
    bool SelectTemplate(const std::string& name, bool ignoreCase, bool interactive, int fallback);
    // Replaces the pictures with those a project lists, looking for missing ones when
    // interactive.
    void AddImportedPictures(const std::string& projectPath, const std::vector<qv::ProjectPicture>& pictures,
                             bool interactive);

    CPluginManager PluginManager;
    IProgress* progressDisplay_ = nullptr;
    IProgress* Progress = nullptr;  // the display while an operation shows it
    qv_string imagePath_;
    qv_string imageExtension_;
    qv_string outputPath_;
    std::string imageId_;
};

namespace qv {

// The projects folder with a trailing '/': Paths\ProjectPath, or when that is empty the program's
// "Projects" folder (or, when the program's folder cannot be written, one in the user's data
// folder), created and written back. "" when none can be made.
std::string ProjectsFolder();

// The file name a title gives a project: blanks and punctuation that file names and web
// addresses trip over become underscores.
std::string ProjectFileName(std::string_view title);

}  // namespace qv
