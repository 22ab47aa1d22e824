#include "picture_jobs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "plain_image.h"
#include "plugin_exception.h"
#include "stream.h"
#include "text.h"
#include "worker_pool.h"

namespace qv::tmpl {

namespace {

// The box that the first operation that needs pixels shrinks the picture to: the graphic
// processor's resizing operations shrink it to a box, which LoadThumbnail and Resize cut and the
// others fit within. None when the first such operation needs the whole picture.
struct ResizeBox {
    int Width = 0;
    int Height = 0;
    int Cut = 0;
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
                             resizing.cut};
        }
        break;
    }
    return std::nullopt;
}

// What the first operation that needs pixels asks of the source's decode.
void ReserveDecode(IPlainImage& picture, const qv_stack<OpInfo>& operations) {
    const std::optional<ResizeBox> box = FirstResize(operations);
    if (box) picture.ReserveDecodeSize(box->Width, box->Height, box->Cut);
    else picture.ReserveDecodeSize(0, 0, 0);
}

// The bytes of the largest picture that a job makes from its source: its box, or the whole picture.
int64_t WorkingBytes(IPlainImage& picture, const qv_stack<OpInfo>& operations) {
    constexpr int kMaxSide = 32767;
    const std::optional<ResizeBox> box = FirstResize(operations);
    const PlainSize whole = picture.GetSize();
    const bool boxed = box && box->Width >= 1 && box->Height >= 1 && box->Width <= kMaxSide && box->Height <= kMaxSide;
    const int64_t width = boxed ? box->Width : whole.Width, height = boxed ? box->Height : whole.Height;
    return width * height * 4;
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
    IPlainImage* Picture = nullptr;  // released by the work, or by the run when the work never came
    StreamRef Encoded;               // the source's bytes, for the work to load the picture from
    StreamRef Side;                  // its .exif side file's, when it has one
    std::future<void> Done;
};

class CJobRun {
public:
    CJobRun(IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits)
        : host_(host), log_(log), processor_(host.GetGraphicProcessor()), workers_(std::max(limits.Workers, 1)),
          budget_(limits.MemoryBudget) {}

    bool Run(ImageJobQueue& queue) {
        std::vector<std::unique_ptr<SourceJobs>> sources = Group(queue);
        CWorkerPool pool(workers_);
        std::deque<SourceJobs*> inFlight;
        // Every worker busy and two sources read ahead: more would only hold their bytes.
        const size_t window = static_cast<size_t>(workers_) + 2;
        try {
            for (const std::unique_ptr<SourceJobs>& source : sources) {
                if (inFlight.size() == window) FinishFront(inFlight);
                Start(*source, pool);
                inFlight.push_back(source.get());
            }
            while (!inFlight.empty()) FinishFront(inFlight);
        } catch (...) {
            stopping_ = true;
            for (SourceJobs* source : inFlight)
                if (source->Done.valid()) source->Done.wait();
            for (const std::unique_ptr<SourceJobs>& source : sources) ReleasePicture(*source);
            throw;
        }
        return failed_;
    }

private:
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
    void Start(SourceJobs& source, CWorkerPool& pool) {
        const ImageJob& first = *source.Runs.front().Job;
        if (!processor_ || first.SourceMissing) return;
        if (!first.SourcePath.empty()) {
            source.Encoded = ReadThroughHost(first.SourcePath);
            if (!source.Encoded) return;
            source.Side = ReadThroughHost(first.SourcePath + ".exif");
        }
        source.Picture = processor_->CreateImage();
        if (source.Picture) source.Done = pool.Submit([this, &source] { Work(source); });
    }

    // A memory stream with the file's bytes; none when the host cannot read the file.
    StreamRef ReadThroughHost(const std::string& path) {
        IStream* file = host_.OpenFileStream(qv_string(path.c_str()), 0);
        if (!file) return StreamRef();
        std::vector<uint8_t> bytes;
        const bool read = ReadAll(file, bytes);
        host_.ReleaseStream(file);
        return read ? StreamRef(CreateMemoryStream(std::move(bytes))) : StreamRef();
    }

    // On a worker: loads the source (its header and tags; the pixels wait for the first job),
    // waits for room for the pixels it will hold, then does the image work of its jobs, each into
    // memory.
    void Work(SourceJobs& source) {
        int64_t pixelBytes = 0;
        if (source.Encoded) {
            const std::string& type = source.Runs.front().Job->SourceType;
            const bool loaded = source.Picture->Load(source.Encoded.get(), source.Side.get(), type.c_str());
            source.Encoded = StreamRef();
            source.Side = StreamRef();
            if (!loaded) {
                ReleasePicture(source);
                return;
            }
            int64_t working = 0;
            for (const JobRun& run : source.Runs) {
                ReserveDecode(*source.Picture, run.Job->Operations);
                working = std::max(working, WorkingBytes(*source.Picture, run.Job->Operations));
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
                run.Result = processor_->Execute(source.Picture, &run.Job->Operations, &target);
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
        if (source.Picture) processor_->ReleaseImage(source.Picture);
        source.Picture = nullptr;
        source.Encoded = StreamRef();
        source.Side = StreamRef();
    }

    // On the calling thread, in job order: progress, the output written, the log line.
    void FinishFront(std::deque<SourceJobs*>& inFlight) {
        SourceJobs& source = *inFlight.front();
        if (source.Done.valid()) source.Done.wait();
        ReleasePicture(source);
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
            run.Picture = std::vector<uint8_t>();  // its memory goes now, not at the end of the run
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
    CMemoryBudget budget_;
    int total_ = 0;
    std::atomic<bool> stopping_{false};
    bool failed_ = false;
};

}  // namespace

bool RunImageJobs(ImageJobQueue& queue, IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits) {
    const bool failed = CJobRun(host, log, limits).Run(queue);
    queue.clear();
    return failed;
}

}  // namespace qv::tmpl
