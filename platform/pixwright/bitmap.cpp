#include "bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace pixwright {

namespace {

// Large pixel buffers are mapped from the system and kept for the next picture: allocating them
// anew costs a page fault for every 4 KB, which for camera-size pictures is a good part of a
// decode, and the C library's heaps, one per thread, would keep every freed one resident. The
// pool keeps a few buffers per core and no more than kKeptBytes in all, the smallest first to go,
// so that a process holds little once its pictures are done.
constexpr size_t kPooledBytes = 1u << 20;
constexpr size_t kKeptBytes = static_cast<size_t>(kKeptBitmapBytes);

struct Block {
    uint8_t* data;
    size_t capacity;
    bool pooled;  // mapped for the pool, else from the heap
};

std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gPeakBytes{0};

void CountBitmap(int64_t bytes) {
    const int64_t live = gLiveBytes += bytes;
    int64_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
}

class BufferPool {
public:
    Block* Take(size_t bytes) {
        const size_t capacity = (bytes + kPage - 1) / kPage * kPage;
        Block* other = nullptr;
        {
            std::lock_guard guard(lock_);
            // The smallest that is large enough and not much larger (a larger one would hold
            // memory that the picture does not use); when none is, the largest other one is
            // resized to this one, so that the buffers kept never outnumber those in use at the
            // busiest moment, and the pages it had serve the new picture without a fault.
            auto best = free_.end(), largest = free_.end();
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if ((*it)->capacity >= bytes && (*it)->capacity <= bytes + bytes / 4) {
                    if (best == free_.end() || (*it)->capacity < (*best)->capacity) best = it;
                } else if (largest == free_.end() || (*it)->capacity > (*largest)->capacity) {
                    largest = it;
                }
            }
            const auto taken = best != free_.end() ? best : largest;
            if (taken != free_.end()) {
                Block* block = *taken;
                free_.erase(taken);
                keptBytes_ -= block->capacity;
                if (taken == best) return block;
                other = block;
            }
        }
        if (other) {
            void* moved = mremap(other->data, other->capacity, capacity, MREMAP_MAYMOVE);
            if (moved != MAP_FAILED) {
                other->data = static_cast<uint8_t*>(moved);
                other->capacity = capacity;
                return other;
            }
            Free(other);
        }
        void* data = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED) return nullptr;
        Block* block = new (std::nothrow) Block{static_cast<uint8_t*>(data), capacity, true};
        if (!block) munmap(data, capacity);
        return block;
    }

    static void Give(void* info) {
        auto* block = static_cast<Block*>(info);
        gLiveBytes -= static_cast<int64_t>(block->capacity);
        if (!block->pooled) {
            std::free(block->data);
            delete block;
            return;
        }
        BufferPool& pool = Instance();
        std::lock_guard guard(pool.lock_);
        if (block->capacity > kKeptBytes) {
            Free(block);
            return;
        }
        while (pool.free_.size() == pool.limit_ || pool.keptBytes_ + block->capacity > kKeptBytes) {
            // Keep the larger ones: they serve the pictures of their size and a little smaller.
            auto smallest = std::min_element(pool.free_.begin(), pool.free_.end(),
                                             [](Block* a, Block* b) { return a->capacity < b->capacity; });
            if ((*smallest)->capacity >= block->capacity) {
                Free(block);
                return;
            }
            pool.keptBytes_ -= (*smallest)->capacity;
            Free(*smallest);
            pool.free_.erase(smallest);
        }
        pool.free_.push_back(block);
        pool.keptBytes_ += block->capacity;
    }

    size_t KeptBytes() {
        std::lock_guard guard(lock_);
        return keptBytes_;
    }

    static BufferPool& Instance() {
        static BufferPool* pool = new BufferPool();  // outlives every image, even static ones
        return *pool;
    }

private:
    static constexpr size_t kPage = 4096;

    static void Free(Block* block) {
        munmap(block->data, block->capacity);
        delete block;
    }

    std::mutex lock_;
    std::vector<Block*> free_;
    size_t keptBytes_ = 0;  // of the free buffers
    const size_t limit_ = 2 * std::max(1u, std::thread::hardware_concurrency()) + 2;
};

}  // namespace

bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

int64_t LiveBitmapBytes() { return gLiveBytes.load(); }
int64_t KeptBitmapBytes() { return static_cast<int64_t>(BufferPool::Instance().KeptBytes()); }
int64_t PeakBitmapBytes() { return gPeakBytes.load(); }
void ResetPeakBitmapBytes() { gPeakBytes = gLiveBytes.load(); }

namespace {

// A buffer of at least bytes, counted as live until it is given back; null when memory runs out.
Block* TakeBlock(size_t bytes) {
    Block* block = nullptr;
    if (bytes >= kPooledBytes) {
        block = BufferPool::Instance().Take(bytes);
    } else if (void* data = std::malloc(bytes)) {
        block = new (std::nothrow) Block{static_cast<uint8_t*>(data), bytes, false};
        if (!block) std::free(data);
    }
    if (block) CountBitmap(static_cast<int64_t>(block->capacity));
    return block;
}

}  // namespace

QImage NewBitmap(int width, int height, QImage::Format format) {
    if (!SizeAllowed(width, height)) return QImage();
    Block* block = TakeBlock(static_cast<size_t>(width) * height * 4);
    if (!block) return QImage();
    return QImage(block->data, width, height, width * 4, format, BufferPool::Give, block);
}

std::shared_ptr<uint8_t[]> NewPixelBytes(size_t bytes) {
    Block* block = TakeBlock(bytes);
    if (!block) return nullptr;
    try {
        return std::shared_ptr<uint8_t[]>(block->data, [block](uint8_t*) { BufferPool::Give(block); });
    } catch (const std::bad_alloc&) {
        BufferPool::Give(block);
        return nullptr;
    }
}

QImage FilledBitmap(int width, int height, Rgba fill) {
    QImage image = NewBitmap(width, height);
    if (image.isNull()) return image;
    const uint8_t bytes[4] = {fill.r, fill.g, fill.b, fill.a};
    uint8_t* row = image.bits();
    for (int x = 0; x < width; ++x) memcpy(row + x * 4, bytes, 4);
    for (int y = 1; y < height; ++y) memcpy(image.scanLine(y), row, static_cast<size_t>(width) * 4);
    return image;
}

}  // namespace pixwright
