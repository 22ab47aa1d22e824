// Running the queued picture jobs through the host's graphic processor. Once the pages are
// written and the template's files copied, the jobs are finished in the byte order of their
// source's path and then of their output name: progress, the output written, and one log line
// per job in that order:
//   "Processed OK: <source> -> <output>."
//   "Error processing: <source> -> <output>. Failed in function: <operation>"
//   "Error processing: <source> -> <output>. Error code: <code>"
// A job fails when its source is missing or cannot be read or decoded (function "Load"), an
// operation fails, or its output cannot be created ("CreateFile") or written ("Out"); the other
// jobs go on, and the run remembers the failure so that the user is told.
//
// Each source picture is opened through the host once for all the jobs that use it, with its
// .exif side file, and decoded once at the size the largest of them needs. The image work of a
// source's jobs (reading and loading the opened files, decoding, the operations, encoding) runs
// on a pool of worker threads into memory; every host call (opening and releasing the files,
// progress and cancel, writing the output) stays on the calling thread, which keeps two sources more than there are workers at work, and
// goes on past a source that is slow to finish while the pictures made and waiting to be written
// hold less than a few tens of megabytes.
// A source's work starts only when the pixels it will hold (its decode and the largest picture
// its jobs make) fit in the memory budget beside the work already running, in the order of the
// jobs; one larger than the whole budget runs alone. So memory grows with neither the pictures'
// number nor their size. Each output is let go once written. Pictures take the JPEG quality and
// interpolation mode in force when their source is read.
// The image work of a source whose jobs are all known (on the last page, the pictures its passes
// are past) starts while the pages are still written, within the same bounds; only its results
// wait.
// A cancel in the host's progress raises PluginException code 8 once the running work stopped;
// the pictures written by then stay. Every picture is released after its jobs.
#pragma once

#include <cstdint>
#include <memory>

#include "generation_log.h"
#include "image_job.h"
#include "memory_budget.h"
#include "plugin_contract.h"

namespace qv::tmpl {

// How much picture work may run at once.
struct PictureWorkLimits {
    int Workers = 1;
    int64_t MemoryBudget = CMemoryBudget::kMaxBytes;  // bytes of pixels held by the work at once
};

// The picture work of one run. The work of a source whose jobs are all known may start while the
// pages are still being written; everything the host and the log see still comes in job order
// once the pages are done.
class CPictureWork {
public:
    CPictureWork(IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits, int albumPictures);
    // Waits for the work started and releases its pictures.
    ~CPictureWork();
    CPictureWork(const CPictureWork&) = delete;
    CPictureWork& operator=(const CPictureWork&) = delete;

    // A job the pages queued. One that draws its picture from nothing starts now.
    void Queued(ImageJob& job);
    // No page will queue a job for an album picture before that album index any more: the work
    // of those pictures starts now.
    void PicturesDoneBefore(int albumIndex);
    // Runs every job of the queue, the ones started early among them, and empties it; true when
    // a job failed.
    bool Run(ImageJobQueue& queue);

private:
    class CRun;
    std::unique_ptr<CRun> run_;
};

// Runs and empties the queue within those limits; true when a job failed.
bool RunImageJobs(ImageJobQueue& queue, IQuivera& host, CGenerationLog& log, const PictureWorkLimits& limits);

}  // namespace qv::tmpl
