#pragma once
// Writes the same bytes to many TCP streams at once. A stream with nothing queued is written
// straight to its socket, without blocking, by the calling thread and a few helper threads side
// by side; what a socket does not take at once, and every stream that still has bytes queued,
// goes through the stream's own queue. The call returns once every stream has the bytes written
// or queued, so the streams and their io_context stay the caller's alone.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/RefCounted.h"

namespace rt {

class TcpStream;

class TcpFanout {
  public:
    /// Below this many idle streams per thread, waking another thread costs more than it saves.
    static constexpr std::size_t kStreamsPerThread = 64;
    /// How many streams a thread takes at a time.
    static constexpr std::size_t kStreamsPerTake = 16;

    /// `helpers` threads besides the caller's; 0 writes on the calling thread alone.
    explicit TcpFanout(std::size_t helpers);
    ~TcpFanout();
    TcpFanout(const TcpFanout&) = delete;
    TcpFanout& operator=(const TcpFanout&) = delete;

    /// Call from the thread that runs the streams' io_context.
    void write(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes,
               const std::vector<Ref<TcpStream>>& streams);

  private:
    void help(std::size_t part);
    void writeShare();

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t generation_ = 0;
    std::size_t parts_ = 0;
    std::size_t helping_ = 0;
    bool stopping_ = false;
    // The job in hand, set before the helpers wake and read back after they finished.
    const std::vector<std::uint8_t>* bytes_ = nullptr;
    std::vector<int> sockets_;
    std::vector<std::size_t> written_;
    std::atomic<std::size_t> next_ = 0;
};

}  // namespace rt
