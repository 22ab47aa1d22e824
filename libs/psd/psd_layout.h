// Reads a PSD file's header, colour mode data and row table: what OpenSrcPSD does.
#pragma once

#include <memory>

#include "psd_state.h"

class IStream;

// The state of a file this library reads; null for any other, or when the file ends early.
std::unique_ptr<PsdState> ReadPsdLayout(IStream* stream);
