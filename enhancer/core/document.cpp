#include "document.h"

#include "file_access.h"
#include "image_file.h"
#include "paths.h"
#include "user_prompt.h"

namespace lumivo {

namespace {

constexpr char kSaveChanges[] = "Do you want to save your changes?";
constexpr char kReadOnlyTarget[] = "Error: target file has read-only attribute. Do you want to save it anyway?";
constexpr char kCannotWrite[] = "Error: can't write to file";
constexpr char kWriteFailed[] = "Error writing to file    ";
constexpr char kNeedExtension[] = "You have to specify the extension of the output file";
constexpr char kUndoText[] = "Undo \tCtrl+Z";
constexpr char kRedoText[] = "Redo \tCtrl+Z";
constexpr char kSaveFilter[] =
    "JPEG (*.jpg)|*.jpg;*.jpeg;*.jpe|PNG (*.png)|*.png|TIFF (*.tif)|*.tif;*.tiff|Bitmap (*.bmp)|*.bmp;*.dib|GIF (*.gif)|*.gif||";

}  // namespace

void LumivoDocument::Changed(UpdateHint hint) {
    if (onUpdate) onUpdate(hint);
    if (onStateChanged) onStateChanged();
}

bool LumivoDocument::LoadDocumentImage(const std::string& path) {
    previous_ = Version{};
    current_ = Version{};
    canUndo_ = canRedo_ = false;
    path_ = path;
    cannotSaveInPlace_ = !HasEncoderForFile(path);
    Dib picture;
    const bool loaded = LoadImageFile(path, &picture);
    current_ = Version{std::move(picture), nextVersion_++};
    savedVersion_ = current_.version;
    Changed(UpdateHint::Reset);
    return loaded;
}

void LumivoDocument::SetBatchList(std::vector<std::string> list) {
    batch_ = std::move(list);
    batchIndex_ = 0;
    if (batch_.empty()) {
        NewDocument();
        return;
    }
    LoadDocumentImage(batch_.front());
}

bool LumivoDocument::StepBatchImage(bool forward) {
    const int next = batchIndex_ + (forward ? 1 : -1);
    if (batch_.empty() || next < 0 || next >= static_cast<int>(batch_.size())) return false;
    if (!SaveModified()) return false;
    batchIndex_ = next;
    LoadDocumentImage(batch_[static_cast<size_t>(next)]);
    return true;
}

bool LumivoDocument::OpenFiles(const std::vector<std::string>& paths) {
    if (paths.empty() || !SaveModified()) return false;
    if (paths.size() > 1) {
        SetBatchList(paths);
    } else {
        batch_.clear();
        batchIndex_ = -1;
        LoadDocumentImage(paths.front());
    }
    return true;
}

bool LumivoDocument::SaveModified() {
    if (!IsModified()) return true;
    switch (UserPrompt().Ask(kSaveChanges, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes: return Save();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void LumivoDocument::NewDocument() {
    current_ = Version{};
    previous_ = Version{};
    canUndo_ = canRedo_ = false;
    path_.clear();
    cannotSaveInPlace_ = false;
    Changed(UpdateHint::Reset);
}

void LumivoDocument::CommitImage(Dib picture) {
    const bool sameSize = picture.width() == current_.picture.width() && picture.height() == current_.picture.height();
    previous_ = std::move(current_);
    current_ = Version{std::move(picture), nextVersion_++};
    canUndo_ = true;
    canRedo_ = false;
    Changed(sameSize ? UpdateHint::SameSize : UpdateHint::NewSize);
}

bool LumivoDocument::RotateImage(double angleDegrees, bool flipHorizontally, bool flipVertically, const ProgressCallback& progress) {
    return Transform(RotationMatrix(angleDegrees, flipHorizontally, flipVertically), progress);
}

bool LumivoDocument::ResizeImage(int width, int height, const ProgressCallback& progress) {
    if (!HasPicture() || width <= 0 || height <= 0) return false;
    return Transform(Matrix2x2{static_cast<double>(width) / current_.picture.width(), 0, 0,
                               static_cast<double>(height) / current_.picture.height()},
                     progress);
}

bool LumivoDocument::Transform(const Matrix2x2& matrix, const ProgressCallback& progress) {
    if (!HasPicture()) return false;
    Dib result;
    if (!TransformDib(current_.picture, matrix, &result, progress)) return false;
    CommitImage(std::move(result));
    return true;
}

void LumivoDocument::UndoRedo() {
    if (!HasPicture() || !(canUndo_ || canRedo_)) return;
    std::swap(current_, previous_);
    canUndo_ = !canUndo_;
    canRedo_ = !canRedo_;
    Changed(UpdateHint::Reset);
}

std::string LumivoDocument::Title() const { return path_.empty() ? "Untitled" : qv::FileName(path_); }

std::string LumivoDocument::UndoMenuText() const { return canRedo_ ? kRedoText : kUndoText; }

bool LumivoDocument::Save() {
    if (path_.empty() || cannotSaveInPlace_ || FileStateOf(path_) != FileState::Writable) return SaveAs();
    return SaveTo(path_);
}

bool LumivoDocument::SaveAs() {
    for (;;) {
        std::string chosen;
        if (!UserPrompt().ChooseSaveFile("Save As", kSaveFilter, path_, &chosen)) return false;
        if (qv::FileExtension(chosen).empty()) {
            UserPrompt().Ask(kNeedExtension, PromptButtons::Ok, PromptIcon::Information);
            continue;
        }
        if (!SaveTo(chosen)) return false;
        const bool renamed = chosen != path_;
        path_ = chosen;
        cannotSaveInPlace_ = false;
        if (renamed && onStateChanged) onStateChanged();
        return true;
    }
}

bool LumivoDocument::SaveTo(const std::string& path) {
    if (!HasPicture()) return false;
    if (FileStateOf(path) == FileState::ReadOnly) {
        if (UserPrompt().Ask(kReadOnlyTarget, PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes) return false;
        if (!ClearReadOnly(path)) {
            UserPrompt().Ask(kCannotWrite, PromptButtons::Ok, PromptIcon::Error);
            return false;
        }
    }
    // The picture's own file, read before it is replaced, carries the metadata to keep.
    if (!SaveImageFile(path, current_.picture, path_)) {
        UserPrompt().Ask(kWriteFailed, PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    ResetSideFile(path);
    savedVersion_ = current_.version;
    if (onSaved) onSaved();
    if (onStateChanged) onStateChanged();
    return true;
}

}  // namespace lumivo
