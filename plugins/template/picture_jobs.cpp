#include "picture_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "plain_image.h"
#include "plugin_exception.h"
#include "stream.h"
#include "text.h"
#include "worker_pool.h"

namespace qv::tmpl {

namespace {

// What the pictures made and not yet written may hold: work goes on past a source that is slow
// to finish, and while the pages are written, until its pictures hold this much.
constexpr int64_t kWaitingPictureBytes = 16LL << 20;

// The box that the first operation that needs pixels shrinks the picture to: the graphic
// processor's resizing operations shrink it to a box, which LoadThumbnail and Resize cut and the
// others fit within. None when the first such operation needs the whole picture.
struct ResizeBox {
    int Width = 0;
    int Height = 0;
    int Cut = 0;
    bool Canvas = false;  // the fitted picture then grows to the box (ResizeFitTo)
};

std::optional<ResizeBox> FirstResize(const qv_stack<OpInfo>& operations) {
    struct Resizing {
        const char* name;
        int firstSide;  // the argument that gives the box's width, the next its height
        int cut;
    };
    static constexpr Resizing kResizing[] = {
        {"LoadThumbnail", 1, 1}, {"Resize", 0, 1}, {"ResizeKeepAsp", 0, 0}, {"ResizeIfMore", 0, 0}, {"ResizeFitTo", 0, 0},
    };
    for (const OpInfo& operation : operations) {
        if (IsNamed(operation, "Load")) continue;  // the processor does nothing for it
        for (const Resizing& resizing : kResizing) {
            if (!IsNamed(operation, resizing.name) || operation.Params.size() < resizing.firstSide + 2) continue;
            return ResizeBox{operation.Params[resizing.firstSide].Number, operation.Params[resizing.firstSide + 1].Number,
                             resizing.cut, IsNamed(operation, "ResizeFitTo")};
        }
        break;
    }
    return std::nullopt;
}

// What the first operation that needs pixels asks of the source's decode.
void ReserveDecode(IPlainImage& picture, const std::optional<ResizeBox>& box) {
    if (box) picture.ReserveDecodeSize(box->Width, box->Height, box->Cut);
    else picture.ReserveDecodeSize(0, 0, 0);
}

// The bytes of the largest picture that a job makes from its source: the picture fitted in its
// box, the box itself when cut to it, or the whole picture.
int64_t WorkingBytes(IPlainImage& picture, const std::optional<ResizeBox>& box) {
    constexpr int kMaxSide = 32767;
    const PlainSize whole = picture.GetSize();
    const int64_t wholeBytes = static_cast<int64_t>(whole.Width) * whole.Height * 4;
    if (!box || box->Width < 1 || box->Height < 1 || box->Width > kMaxSide || box->Height > kMaxSide || whole.Width < 1 ||
        whole.Height < 1)
        return wholeBytes;
    const int64_t boxBytes = static_cast<int64_t>(box->Width) * box->Height * 4;
    if (box->Cut) return boxBytes;
    const double scale = std::min(static_cast<double>(box->Width) / whole.Width, static_cast<double>(box->Height) / whole.Height);
    const int64_t fitted = static_cast<int64_t>(std::ceil(whole.Width * scale)) * static_cast<int64_t>(std::ceil(whole.Height * scale)) * 4;
    return box->Canvas ? fitted + boxBytes : fitted;
}

// One job on its way through the run.
struct JobRun {
    ImageJob* Job = nullptr;
    int Number = 0;  // its place in the run
    bool Ran = false;
    HRESULT Result = E_FAIL;
    std::string FailedIn;               // the operation that failed
    std::optional<uint32_t> ErrorCode;  // a fault outside the graphic processor
    std::vector<uint8_t> Picture;       // the output, until it is written
};

// The jobs that start from one picture: a source read once, or a picture drawn from nothing.
struct SourceJobs {
    std::vector<JobRun> Runs;
    ImageRef Picture;  // dropped by the work, or by the run when the work never came
    // The source's file and its .exif side file (when it has one) as the host opened them, for the
    // work to load the picture from; the host releases them once the work ended.
    IStream* File = nullptr;
    IStream* Side = nullptr;
    bool Started = false;
    std::future<void> Done;
};

}  // namespace

class CPictureWork::CRun {
public:
    CRun(IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits, int albumPictures)
        : host_(host), log_(log), processor_(host.GetGraphicProcessor()), workers_(std::max(limits.Workers, 1)),
          window_(static_cast<size_t>(workers_) + 2), albumPictures_(albumPictures), budget_(limits.MemoryBudget),
          pool_(workers_) {}

    // Waits for the work started early and releases its pictures.
    ~CRun() {
        stopping_ = true;
        for (auto& [key, source] : early_) {
            if (source->Done.valid()) source->Done.wait();
            ReleasePicture(*source);
            CloseFiles(*source);
        }
    }

    void Queued(ImageJob& job) {
        if (!EarlyRoom() || job.SourceMissing) return;
        if (job.SourcePath.empty()) {
            StartEarly(job.OutputName, {&job});  // a picture drawn from nothing is its own source
            return;
        }
        // A template file may be named by any page.
        if (!job.SourceType.empty() || early_.count(job.SourcePath) || neverEarly_.count(job.SourcePath)) {
            neverEarly_.insert(job.SourcePath);
            waiting_.erase(job.SourcePath);
            return;
        }
        if (lastIndex_.empty()) {
            for (int index = 0; index < albumPictures_; ++index)
                if (const qv_string* path = host_.GetImagePath(index)) lastIndex_[path->str()] = index;
        }
        auto [waiting, first] = waiting_.try_emplace(job.SourcePath);
        waiting->second.push_back(&job);
        const auto last = lastIndex_.find(job.SourcePath);
        if (first && last != lastIndex_.end()) byLastIndex_.emplace(last->second, job.SourcePath);
    }

    void PicturesDoneBefore(int albumIndex) {
        while (EarlyRoom() && !byLastIndex_.empty() && byLastIndex_.begin()->first < albumIndex) {
            const std::string path = byLastIndex_.begin()->second;
            byLastIndex_.erase(byLastIndex_.begin());
            auto waiting = waiting_.find(path);
            if (waiting == waiting_.end()) continue;
            std::vector<ImageJob*> jobs = std::move(waiting->second);
            waiting_.erase(waiting);
            std::stable_sort(jobs.begin(), jobs.end(), [](const ImageJob* a, const ImageJob* b) { return a->OutputName < b->OutputName; });
            StartEarly(path, std::move(jobs));
        }
    }

    bool Run(ImageJobQueue& queue) {
        std::vector<std::unique_ptr<SourceJobs>> sources = Group(queue);
        std::deque<SourceJobs*> inFlight;
        try {
            for (std::unique_ptr<SourceJobs>& grouped : sources) {
                SourceJobs* source = TakeEarly(grouped);
                if (!source->Started) {
                    MakeRoom(inFlight);
                    Start(*source);
                }
                inFlight.push_back(source);
            }
            while (!inFlight.empty()) FinishFront(inFlight);
        } catch (...) {
            stopping_ = true;
            for (SourceJobs* source : inFlight)
                if (source->Done.valid()) source->Done.wait();
            for (const std::unique_ptr<SourceJobs>& source : sources) {
                ReleasePicture(*source);
                CloseFiles(*source);
            }
            throw;
        }
        return failed_;
    }

private:
    // Room for one more source: every worker busy and two sources read ahead are the most worth
    // holding (more would only hold their bytes), and the pictures waiting to be written stay
    // within kWaitingPictureBytes.
    bool Room() {
        std::lock_guard guard(lock_);
        return running_ < window_ && waitingBytes_ < kWaitingPictureBytes;
    }

    bool EarlyRoom() { return processor_ && Room(); }

    static bool Ended(SourceJobs& source) {
        return !source.Done.valid() || source.Done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // Writes the sources whose work ended, in job order, and waits until there is room for one
    // more; past the room for pictures when those waiting come later in job order than every
    // source in flight.
    void MakeRoom(std::deque<SourceJobs*>& inFlight) {
        for (;;) {
            while (!inFlight.empty() && Ended(*inFlight.front())) FinishFront(inFlight);
            if (Room()) return;
            std::unique_lock guard(lock_);
            if (running_ >= window_) {
                workEnded_.wait(guard, [this] { return running_ < window_; });
                continue;
            }
            guard.unlock();
            if (inFlight.empty()) return;
            FinishFront(inFlight);  // waits for the first source; its pictures go once written
        }
    }

    void StartEarly(const std::string& key, std::vector<ImageJob*> jobs) {
        auto source = std::make_unique<SourceJobs>();
        for (ImageJob* job : jobs) {
            JobRun run;
            run.Job = job;
            source->Runs.push_back(std::move(run));
        }
        Start(*source);
        early_.emplace(key, std::move(source));
    }

    // The source started early with exactly these jobs, numbered as the run numbers them, in
    // place of the grouped one; else the grouped one. Work started for other jobs is let go.
    SourceJobs* TakeEarly(std::unique_ptr<SourceJobs>& grouped) {
        const ImageJob& first = *grouped->Runs.front().Job;
        auto early = early_.find(first.SourcePath.empty() ? first.OutputName : first.SourcePath);
        if (early == early_.end()) return grouped.get();
        std::unique_ptr<SourceJobs> source = std::move(early->second);
        early_.erase(early);
        const bool same = std::equal(source->Runs.begin(), source->Runs.end(), grouped->Runs.begin(), grouped->Runs.end(),
                                     [](const JobRun& a, const JobRun& b) { return a.Job == b.Job; });
        if (!same) {
            if (source->Done.valid()) source->Done.wait();
            ReleasePicture(*source);
            CloseFiles(*source);
            for (JobRun& run : source->Runs) LetPictureGo(run);
            return grouped.get();
        }
        for (size_t i = 0; i < source->Runs.size(); ++i) source->Runs[i].Number = grouped->Runs[i].Number;
        grouped = std::move(source);
        return grouped.get();
    }

    // In the order of the sources' paths, then of the output names (the queue's order).
    std::vector<std::unique_ptr<SourceJobs>> Group(ImageJobQueue& queue) {
        std::vector<ImageJob*> order;
        for (auto& [name, job] : queue) order.push_back(&job);
        std::stable_sort(order.begin(), order.end(),
                         [](const ImageJob* a, const ImageJob* b) { return a->SourcePath < b->SourcePath; });
        total_ = static_cast<int>(order.size());
        std::vector<std::unique_ptr<SourceJobs>> sources;
        for (size_t number = 0; number < order.size(); ++number) {
            ImageJob* job = order[number];
            const bool shared = !job->SourcePath.empty() && !job->SourceMissing;
            const ImageJob* previous = sources.empty() ? nullptr : sources.back()->Runs.back().Job;
            if (!shared || !previous || previous->SourceMissing || previous->SourcePath != job->SourcePath)
                sources.push_back(std::make_unique<SourceJobs>());
            JobRun run;
            run.Job = job;
            run.Number = static_cast<int>(number);
            sources.back()->Runs.push_back(std::move(run));
        }
        return sources;
    }

    // On the calling thread: reads the source's bytes through the host and hands the image work
    // to the pool. The picture is made here, so that it takes the settings in force now.
    void Start(SourceJobs& source) {
        source.Started = true;
        const ImageJob& first = *source.Runs.front().Job;
        if (!processor_ || first.SourceMissing) return;
        if (!first.SourcePath.empty()) {
            source.File = host_.OpenFileStream(qv_string(first.SourcePath.c_str()), 0);
            if (!source.File) return;
            source.Side = host_.OpenFileStream(qv_string((first.SourcePath + ".exif").c_str()), 0);
        }
        source.Picture = ImageRef(processor_->CreateImage());
        if (!source.Picture) return;
        {
            std::lock_guard guard(lock_);
            ++running_;
        }
        source.Done = pool_.Submit([this, &source] {
            Work(source);
            WorkEnded(source);
        });
    }

    // On a worker, once the source's work is done: its pictures wait to be written.
    void WorkEnded(const SourceJobs& source) {
        int64_t bytes = 0;
        for (const JobRun& run : source.Runs) bytes += static_cast<int64_t>(run.Picture.size());
        {
            std::lock_guard guard(lock_);
            --running_;
            waitingBytes_ += bytes;
        }
        workEnded_.notify_all();
    }

    // The picture's memory goes now, not at the end of the run.
    void LetPictureGo(JobRun& run) {
        {
            std::lock_guard guard(lock_);
            waitingBytes_ -= static_cast<int64_t>(run.Picture.size());
        }
        run.Picture = std::vector<uint8_t>();
    }

    // On the calling thread, once the source's work ended.
    void CloseFiles(SourceJobs& source) {
        for (IStream** file : {&source.File, &source.Side}) {
            if (*file) host_.ReleaseStream(*file);
            *file = nullptr;
        }
    }

    // On a worker: loads the source (its header and tags; the pixels wait for the first job),
    // waits for room for the pixels it will hold, then does the image work of its jobs, each into
    // memory.
    void Work(SourceJobs& source) {
        int64_t pixelBytes = 0;
        if (source.File) {
            const std::string& type = source.Runs.front().Job->SourceType;
            if (!source.Picture->Load(source.File, source.Side, type.c_str())) {
                ReleasePicture(source);
                return;
            }
            int64_t working = 0;
            for (const JobRun& run : source.Runs) {
                const std::optional<ResizeBox> box = FirstResize(run.Job->Operations);
                ReserveDecode(*source.Picture, box);
                working = std::max(working, WorkingBytes(*source.Picture, box));
            }
            source.Picture->FinishDecodeReservations();
            pixelBytes = source.Picture->DecodeBytes() + working;
        }
        CBudgetHold room(budget_, pixelBytes);
        for (JobRun& run : source.Runs) {
            if (stopping_) break;
            try {
                StreamRef output(CreateMemoryStream());
                QVImageStream target;
                target.Format = run.Job->TargetType.c_str();
                target.Stream = output.get();
                // The job keeps its list: work started early may have to be done again.
                qv_stack<OpInfo> operations = run.Job->Operations;
                run.Result = processor_->Execute(source.Picture.get(), &operations, &target);
                if (Failed(run.Result)) {
                    qv_string name;
                    processor_->GetLastOperationName(&name);
                    run.FailedIn = name.str();
                } else if (Failed(output->Seek(0, SeekOrigin::Begin, nullptr)) || !ReadAll(output.get(), run.Picture)) {
                    run.ErrorCode = static_cast<uint32_t>(E_FAIL);
                }
                run.Ran = true;
            } catch (const std::bad_alloc&) {
                run.ErrorCode = static_cast<uint32_t>(E_OUTOFMEMORY);
            } catch (...) {
                run.ErrorCode = static_cast<uint32_t>(E_FAIL);
            }
        }
        ReleasePicture(source);
    }

    void ReleasePicture(SourceJobs& source) {
        source.Picture.reset();
    }

    // On the calling thread, in job order: progress, the output written, the log line.
    void FinishFront(std::deque<SourceJobs*>& inFlight) {
        SourceJobs& source = *inFlight.front();
        if (source.Done.valid()) source.Done.wait();
        ReleasePicture(source);
        CloseFiles(source);
        for (JobRun& run : source.Runs) {
            const ImageJob& job = *run.Job;
            if (host_.SetProgress(run.Number * 100 / total_, ("Graphic processing on: " + job.OutputName).c_str()))
                throw PluginException(kCancelledByUser);
            std::string failure;
            if (run.ErrorCode) {
                failure = "Error code: " + std::to_string(*run.ErrorCode);
            } else if (!run.Ran) {
                failure = "Failed in function: Load";
            } else if (Failed(run.Result)) {
                failure = "Failed in function: " + run.FailedIn;
            } else {
                failure = WriteOutput(job.OutputName, run.Picture);
            }
            LetPictureGo(run);
            if (failure.empty()) {
                log_.Line("Processed OK: " + job.SourcePath + " -> " + job.OutputName + ".");
            } else {
                log_.Line("Error processing: " + job.SourcePath + " -> " + job.OutputName + ". " + failure);
                failed_ = true;
            }
        }
        inFlight.pop_front();
    }

    // "" when written, else what failed.
    std::string WriteOutput(const std::string& name, const std::vector<uint8_t>& picture) {
        IStream* stream = host_.CreateOutputStream(qv_string(name.c_str()));
        if (!stream) return "Failed in function: CreateFile";
        const bool written = Succeeded(stream->Write(picture.data(), picture.size(), nullptr)) && Succeeded(stream->Commit());
        host_.ReleaseStream(stream);
        return written ? std::string() : "Failed in function: Out";
    }

    IQuivera& host_;
    CGenerationLog& log_;
    IGraphicProcessor* processor_;
    const int workers_;
    const size_t window_;
    const int albumPictures_;
    CMemoryBudget budget_;
    int total_ = 0;
    std::atomic<bool> stopping_{false};
    bool failed_ = false;
    // The sources handed to the pool whose work has not ended, and the bytes of the pictures made
    // and not written yet.
    std::mutex lock_;
    std::condition_variable workEnded_;
    size_t running_ = 0;
    int64_t waitingBytes_ = 0;
    // The work started while the pages are written, by source path (by output name for a picture
    // drawn from nothing).
    std::map<std::string, std::unique_ptr<SourceJobs>> early_;
    // Album pictures' jobs waiting until no page can ask for their picture any more, the last
    // album index of each path, and the waiting paths by it.
    std::map<std::string, std::vector<ImageJob*>> waiting_;
    std::unordered_map<std::string, int> lastIndex_;
    std::multimap<int, std::string> byLastIndex_;
    std::set<std::string> neverEarly_;
    CWorkerPool pool_;  // last: its threads end before what they work on goes
};

CPictureWork::CPictureWork(IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits, int albumPictures)
    : run_(std::make_unique<CRun>(host, log, limits, albumPictures)) {}

CPictureWork::~CPictureWork() = default;

void CPictureWork::Queued(ImageJob& job) { run_->Queued(job); }

void CPictureWork::PicturesDoneBefore(int albumIndex) { run_->PicturesDoneBefore(albumIndex); }

bool CPictureWork::Run(ImageJobQueue& queue) {
    const bool failed = run_->Run(queue);
    queue.clear();
    return failed;
}

bool RunImageJobs(ImageJobQueue& queue, IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits) {
    return CPictureWork(host, log, limits, 0).Run(queue);
}

}  // namespace qv::tmpl
