/*
 * Sends one buffer to many sockets by sharing out a list of idle streams between the caller and
 * its helper threads. write() prepares the job, wakes helpers through a new generation number,
 * works on it too and waits for them before touching any stream's queue again. The job fields
 * carry no lock of their own: the mutex around generation_ and helping_ orders access to them.
 */
#include "runtime/net/TcpFanout.h"

#include <signal.h>
#include <sys/socket.h>

#include <algorithm>

#include "runtime/net/TcpStream.h"

namespace rt {

TcpFanout::TcpFanout(std::size_t helpers) {
    // Numbering starts at 1 because the calling thread is part 0.
    for (std::size_t i = 1; i <= helpers; ++i) {
        helpers_.emplace_back([this, i] { help(i); });
    }
}

TcpFanout::~TcpFanout() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void TcpFanout::write(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes,
                      const std::vector<Ref<TcpStream>>& streams) {
    if (bytes->empty()) {
        return;
    }
    std::vector<TcpStream*> direct;
    for (const auto& stream : streams) {
        // Bytes sent directly would overtake those a busy stream still has queued, so only idle
        // ones qualify.
        if (stream->idle()) {
            direct.push_back(stream.get());
        } else {
            stream->sendShared(bytes);
        }
    }
    bytes_ = bytes.get();
    sockets_.clear();
    for (TcpStream* stream : direct) {
        sockets_.push_back(stream->nativeHandle());
    }
    written_.assign(direct.size(), 0);
    next_ = 0;
    // Rounds up: 130 idle streams want 3 threads, but with one helper the clamp leaves 2. No idle
    // streams still gives 1 part, the caller, which finds nothing to do.
    const std::size_t wanted = (direct.size() + kStreamsPerThread - 1) / kStreamsPerThread;
    const std::size_t parts = std::clamp<std::size_t>(wanted, 1, helpers_.size() + 1);
    if (parts > 1) {
        {
            const std::lock_guard lock(mutex_);
            parts_ = parts;
            helping_ = parts - 1;
            ++generation_;
        }
        wake_.notify_all();
    }
    writeShare();
    if (parts > 1) {
        std::unique_lock lock(mutex_);
        // Even with no streams left to take, a helper may still be reading the job fields, so they
        // must not change before it has checked out.
        done_.wait(lock, [this] { return helping_ == 0; });
    }
    // The rest goes the usual way; a failed socket reports its end from there too.
    for (std::size_t i = 0; i < direct.size(); ++i) {
        if (written_[i] < bytes->size()) {
            // Resumes where the socket stopped: if it took 600 of 1000 bytes, the last 400 are
            // queued.
            direct[i]->sendShared(bytes, written_[i]);
        }
    }
    bytes_ = nullptr;
}

void TcpFanout::help(std::size_t part) {
    // Signals are for the process's own threads to take, never a helper's.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::uint64_t seen = 0;
    for (;;) {
        std::size_t parts = 0;
        {
            std::unique_lock lock(mutex_);
            // Comparing generations lets a helper join a job announced before it began to wait,
            // and keeps it from running one twice.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) {
                return;
            }
            seen = generation_;
            parts = parts_;
        }
        if (part < parts) {
            writeShare();
            const std::lock_guard lock(mutex_);
            if (--helping_ == 0) {
                done_.notify_one();
            }
        }
    }
}

void TcpFanout::writeShare() {
    // Streams go out in small runs taken in turn, so a helper that wakes late takes less.
    const std::size_t count = sockets_.size();
    for (;;) {
        // Relaxed order is enough, as the counter only hands out separate ranges; each thread then
        // writes its own elements of written_.
        const std::size_t begin = next_.fetch_add(kStreamsPerTake, std::memory_order_relaxed);
        if (begin >= count) {
            return;
        }
        const std::size_t end = std::min(begin + kStreamsPerTake, count);
        for (std::size_t i = begin; i < end; ++i) {
            const ssize_t sent =
                ::send(sockets_[i], bytes_->data(), bytes_->size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            // An error or a full socket counts as 0 bytes, which leaves the whole buffer to the
            // stream's queue.
            written_[i] = sent > 0 ? static_cast<std::size_t>(sent) : 0;
        }
    }
}

}  // namespace rt
