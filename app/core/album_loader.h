// The open-album page's loader: a thread that reads the saved projects of the list into their
// summaries and icons, newest first, and posts each to the interface thread, which applies it by
// project path. The thread touches no widget, loads no plug-in and asks the user nothing; its
// pictures are QImage only, decoded at icon size.
//
// One run at a time: Start stops and joins the run before it, and Stop (also at destruction)
// joins it. A summary is delivered only while its run is the current one, so nothing read before
// a Stop reaches a list filled afterwards. Hold keeps the thread between two projects while the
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
    // Asks the run to end after the project it reads, and joins it.
    void Stop();
    // True while a run reads projects.
    bool Running() const;

    // While a Hold lives the thread reads no project: its constructor waits for the project
    // being read to be finished (one at most).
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
    void Run(std::vector<std::string> projectFiles, unsigned run);
    // Waits until no Hold lives; false when the run is to stop.
    bool BeginProject();
    void EndProject();

    QObject context_;  // where deliveries are posted; pending ones go with it
    Delivery deliver_;
    unsigned currentRun_ = 0;  // interface thread only
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool reading_ = false;
    bool running_ = false;
    int holds_ = 0;
};

}  // namespace qv::wizard
