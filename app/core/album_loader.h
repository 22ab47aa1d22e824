// The open-album page's loader: a run of a few reader threads that take the saved projects of the
// list in order, newest first, read each into its summary and icon, and post it to the interface
// thread, which applies it by project path. The readers touch no widget, load no plug-in and ask
// the user nothing; their pictures are QImage only, decoded at icon size.
//
// One run at a time: Start stops and joins the run before it, and Stop (also at destruction)
// joins it. A summary is delivered only while its run is the current one, so nothing read before
// a Stop reaches a list filled afterwards. Hold keeps every reader between two projects while the
// interface thread changes a project file.
#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "album.h"

namespace qv::wizard {

// What was read of one saved project.
struct LoadedAlbum {
    std::string projectFile;
    bool opened = false;  // false: the file holds no project that can be opened
    AlbumFileInfo info;   // the album's summary; its Thumbnail is the album's icon, null when none
};

// Reads a project of either layout into the summary the album object gives of it, without
// plug-ins and without questions. The icon is drawn from the thumbnail beside the project, else
// from the album's first picture, each decoded at the size the icon shows it.
LoadedAlbum ReadAlbumSummary(const std::string& projectFile);

// What an icon shows of a picture file: the camera's EXIF thumbnail, turned upright, when the
// file carries one as large as the icon's picture and of the picture's proportions (read from the
// file's header alone); else the picture decoded at that size. Null when it cannot be read.
QImage IconPicture(const std::string& path);

class CAlbumLoader {
public:
    // deliver runs on the thread that makes the loader, once per project read, in list order.
    using Delivery = std::function<void(const LoadedAlbum&)>;
    explicit CAlbumLoader(Delivery deliver);
    ~CAlbumLoader();
    CAlbumLoader(const CAlbumLoader&) = delete;
    CAlbumLoader& operator=(const CAlbumLoader&) = delete;

    // Stops the run before, then reads the projects in the order given.
    void Start(std::vector<std::string> projectFiles);
    // Asks the run to end after the projects being read, and joins it.
    void Stop();
    // True while a run reads projects.
    bool Running() const;

    // While a Hold lives no project is read: its constructor waits for the projects being read
    // to be finished (one per reader at most).
    class Hold {
    public:
        explicit Hold(CAlbumLoader& loader);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CAlbumLoader& loader_;
    };

private:
    void Read(unsigned run);
    // Waits until no Hold lives, then takes the next project; false when the run is to stop or
    // every project was taken.
    bool BeginProject(size_t* index);
    void EndProject();

    QObject context_;  // where deliveries are posted; pending ones go with it
    Delivery deliver_;
    unsigned currentRun_ = 0;  // interface thread only
    std::vector<std::thread> readers_;
    std::vector<std::string> projectFiles_;  // not changed while a run reads them
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    bool stop_ = false;
    int reading_ = 0;
    int running_ = 0;
    int holds_ = 0;
};

}  // namespace qv::wizard
