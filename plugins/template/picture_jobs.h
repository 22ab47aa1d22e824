// Running the queued picture jobs through the host's graphic processor once the pages are
// written and the template's files copied. Jobs run in the byte order of their source's path and
// then of their output name, and the log gets one line per job in that order:
//   "Processed OK: <source> -> <output>."
//   "Error processing: <source> -> <output>. Failed in function: <operation>"
//   "Error processing: <source> -> <output>. Error code: <code>"
// A job fails when its source is missing or cannot be read or decoded (function "Load"), an
// operation fails, or its output cannot be created ("CreateFile") or written ("Out"); the other
// jobs go on, and the run remembers the failure so that the user is told.
//
// Each source picture is read through the host once for all the jobs that use it, with its
// .exif side file, and decoded once at the size the largest of them needs. The image work of a
// source's jobs runs on a pool of worker threads into memory; every host call (opening the
// picture, progress and cancel, writing the output) stays on the calling thread, which keeps at
// most two sources per worker in flight, so memory grows with the workers and not with the
// pictures. Pictures take the JPEG quality and interpolation mode in force when they are read.
// A cancel in the host's progress raises PluginException code 8 once the running work stopped;
// the pictures written by then stay. Every picture is released after its jobs.
#pragma once

#include "generation_log.h"
#include "image_job.h"
#include "plugin_contract.h"

namespace qv::tmpl {

// Runs and empties the queue with that many workers; true when a job failed.
bool RunImageJobs(ImageJobQueue& queue, IQuivera& host, CGenerationLog& log, int workers);

}  // namespace qv::tmpl
