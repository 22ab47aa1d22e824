#include "dib.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace lumivo {

namespace {

// A camera picture's buffer is tens of megabytes; mapping it afresh costs a page fault for every
// 4 KB the first time each page is written, which is most of a turn's or a flip's time. Freed
// large buffers are kept for the next picture (an edit frees the undo step's picture as it makes
// a new one of the same size); small ones come from the heap.
constexpr size_t kPooledBytes = size_t{1} << 20;
constexpr size_t kPage = 4096;
constexpr size_t kKept = 3;

class BufferPool {
public:
    static BufferPool& Instance() {
        static BufferPool* pool = new BufferPool();  // outlives every static picture
        return *pool;
    }

    // The smallest kept buffer that is large enough, or a new mapping; *capacity is its size.
    uint8_t* Take(size_t bytes, size_t* capacity) {
        {
            std::lock_guard guard(lock_);
            auto best = kept_.end();
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (it->second >= bytes && (best == kept_.end() || it->second < best->second)) best = it;
            if (best != kept_.end()) {
                uint8_t* data = best->first;
                *capacity = best->second;
                kept_.erase(best);
                return data;
            }
        }
        *capacity = (bytes + kPage - 1) / kPage * kPage;
        void* data = mmap(nullptr, *capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return data == MAP_FAILED ? nullptr : static_cast<uint8_t*>(data);
    }

    // Keeps the larger buffers: they serve smaller pictures too.
    void Give(uint8_t* data, size_t capacity) {
        std::lock_guard guard(lock_);
        kept_.emplace_back(data, capacity);
        if (kept_.size() <= kKept) return;
        auto smallest = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        munmap(smallest->first, smallest->second);
        kept_.erase(smallest);
    }

private:
    std::mutex lock_;
    std::vector<std::pair<uint8_t*, size_t>> kept_;
};

}  // namespace

void PixelRelease::operator()(uint8_t* pixels) const {
    if (capacity == 0) {
        delete[] pixels;
    } else {
        BufferPool::Instance().Give(pixels, capacity);
    }
}

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Dib Dib::Allocate(int width, int height) {
    Dib dib;
    if (!SizeAllowed(width, height)) return dib;
    const size_t bytes = static_cast<size_t>(StrideFor(width)) * static_cast<size_t>(height);
    if (bytes < kPooledBytes) {
        dib.pixels_ = std::unique_ptr<uint8_t[], PixelRelease>(new (std::nothrow) uint8_t[bytes], PixelRelease{});
    } else {
        size_t capacity = 0;
        uint8_t* data = BufferPool::Instance().Take(bytes, &capacity);
        if (data) dib.pixels_ = std::unique_ptr<uint8_t[], PixelRelease>(data, PixelRelease{capacity});
    }
    if (!dib.pixels_) return dib;
    dib.width_ = width;
    dib.height_ = height;
    return dib;
}

Bgr Dib::Pixel(int column, int storedRow) const {
    const uint8_t* p = Row(storedRow) + column * 3;
    return Bgr{p[0], p[1], p[2]};
}

void Dib::SetPixel(int column, int storedRow, Bgr colour) {
    uint8_t* p = Row(storedRow) + column * 3;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

Dib Dib::Clone() const {
    if (Empty()) return Dib();
    Dib copy = Allocate(width_, height_);
    if (!copy.Empty()) memcpy(copy.bits(), bits(), ImageSize());
    return copy;
}

}  // namespace lumivo
