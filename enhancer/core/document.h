// The picture being retouched: the current picture and the one before the last change (one step
// of undo), the file it belongs to, whether it differs from that file, and the batch of pictures
// that the wizard or a multiple selection handed over. Questions and messages go through the
// process-wide prompt; the window listens through the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dib.h"
#include "transform.h"

namespace lumivo {

// What views redraw after a change.
enum class UpdateHint {
    NewSize = 0,   // a picture of another size: fit it again
    SameSize = 1,  // the same size: keep zoom and scrolling
    Reset = 500,   // another picture or an undo
};

class LumivoDocument {
public:
    // The views' picture changed.
    std::function<void(UpdateHint)> onUpdate;
    // The title, the modified mark, undo or the batch position changed.
    std::function<void()> onStateChanged;
    // A save got past the read-only question and wrote the picture.
    std::function<void()> onSaved;

    // Loads a picture in place of the current one, forgetting undo; false (and no picture) when it
    // cannot be read. Does not ask about unsaved changes: callers ask first (SaveModified).
    bool LoadDocumentImage(const std::string& path);
    // Takes a new batch and shows its first picture.
    void SetBatchList(std::vector<std::string> list);
    // Moves to the previous or next picture of the batch once unsaved changes are saved or given
    // up; false when the user chose to stay.
    bool StepBatchImage(bool forward);
    // Opens the pictures chosen in the open dialog: one is opened alone, several become the
    // batch. False when the user chose to keep unsaved changes.
    bool OpenFiles(const std::vector<std::string>& paths);
    // Asks whether to save unsaved changes (Yes, No, Cancel) and saves on Yes; true when the
    // current picture may be replaced.
    bool SaveModified();
    // Forgets the picture.
    void NewDocument();

    // Installs a tool's result; the current picture becomes the undo step.
    void CommitImage(Dib picture);
    // Turns and flips the picture (a turn of 90 degrees is clockwise); false when there is no
    // picture or the work failed or was cancelled, which leaves the picture as it was.
    bool RotateImage(double angleDegrees, bool flipHorizontally, bool flipVertically, const ProgressCallback& progress = {});
    // Resamples the picture to a new size; false, leaving it as it was, when there is no picture,
    // the size cannot be made or the work was cancelled.
    bool ResizeImage(int width, int height, const ProgressCallback& progress = {});
    // Swaps the current picture and the undo step.
    void UndoRedo();

    // Saves to the picture's own file, or asks for another where that cannot be written.
    bool Save();
    // Asks for a file and saves there.
    bool SaveAs();
    // The save step: the read-only question, writing, the side file, telling the caller.
    bool SaveTo(const std::string& path);

    bool HasPicture() const { return !current_.picture.Empty(); }
    const Dib& Picture() const { return current_.picture; }
    const std::string& PathName() const { return path_; }
    // The file name of the picture, or "Untitled".
    std::string Title() const;
    // True when the picture differs from its file.
    bool IsModified() const { return HasPicture() && current_.version != savedVersion_; }
    bool CanUndo() const { return canUndo_; }
    bool CanRedo() const { return canRedo_; }
    // "Undo \tCtrl+Z" or "Redo \tCtrl+Z".
    std::string UndoMenuText() const;
    bool CannotSaveInPlace() const { return cannotSaveInPlace_; }

    const std::vector<std::string>& BatchList() const { return batch_; }
    int BatchIndex() const { return batchIndex_; }
    bool CanStepPrevious() const { return !batch_.empty() && batchIndex_ > 0; }
    bool CanStepNext() const { return !batch_.empty() && batchIndex_ < static_cast<int>(batch_.size()) - 1; }

private:
    struct Version {
        Dib picture;
        uint64_t version = 0;
    };

    void Changed(UpdateHint hint);
    bool Transform(const Matrix2x2& matrix, const ProgressCallback& progress);

    Version current_;
    Version previous_;
    std::string path_;
    std::vector<std::string> batch_;
    int batchIndex_ = -1;
    bool canUndo_ = false;
    bool canRedo_ = false;
    bool cannotSaveInPlace_ = false;
    uint64_t nextVersion_ = 1;
    uint64_t savedVersion_ = 0;
};

}  // namespace lumivo
