/*
 * Checks that TcpFanout delivers one shared buffer complete and in order to many sockets, behind
 * bytes a stream already had to send. The test builds loopback pairs, writes once through the
 * fanout, then reads each far end while polling the context.
 */
#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>

#include <memory>
#include <numeric>
#include <vector>

#include "runtime/net/TcpFanout.h"
#include "runtime/net/TcpStream.h"

namespace rt {
namespace {

// Loopback pairs whose sending ends have a small kernel buffer, so that the shared bytes go
// partly straight to the socket and partly through the stream's queue; one stream still has
// bytes of its own queued ahead.
TEST(TcpFanout, EveryStreamGetsTheSameBytesBehindItsOwn) {
    constexpr std::size_t kStreams = 3 * TcpFanout::kStreamsPerThread;
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    std::vector<asio::ip::tcp::socket> readers;
    std::vector<Ref<TcpStream>> streams;
    for (std::size_t i = 0; i < kStreams; ++i) {
        readers.emplace_back(context);
        // The connect completes in the kernel's listen queue, so the blocking accept that follows
        // finds it waiting and one thread can do both.
        readers.back().connect(acceptor.local_endpoint());
        asio::ip::tcp::socket accepted = acceptor.accept();
        accepted.set_option(asio::socket_base::send_buffer_size(4096));
        streams.push_back(TcpStream::adopt(std::move(accepted)));
    }
    const std::vector<std::uint8_t> own{1, 2, 3};
    streams[5]->send(own);
    auto shared = std::make_shared<std::vector<std::uint8_t>>(200'000);
    // The byte counter wraps from 255 to 0, which gives a repeating pattern where misplaced bytes
    // can be seen.
    std::iota(shared->begin(), shared->end(), std::uint8_t{0});

    TcpFanout fanout(2);
    fanout.write(shared, streams);
    std::vector<std::vector<std::uint8_t>> received(kStreams);
    for (std::size_t i = 0; i < kStreams; ++i) {
        // Stream 5 should yield 3 + 200,000 = 200,003 bytes, the others 200,000.
        const std::size_t expected = shared->size() + (i == 5 ? own.size() : 0);
        received[i].resize(expected);
        std::size_t got = 0;
        // Reads must not block: queued bytes leave when this same thread polls the context, so a
        // blocking read could wait for data that it is itself holding up.
        readers[i].non_blocking(true);
        while (got < expected) {
            std::error_code error;
            got +=
                readers[i].read_some(asio::buffer(received[i].data() + got, expected - got), error);
            // would_block just means nothing has arrived yet; it adds 0 to `got` and the loop
            // polls again.
            ASSERT_TRUE(!error || error == asio::error::would_block) << error.message();
            context.poll();
        }
    }
    for (std::size_t i = 0; i < kStreams; ++i) {
        std::vector<std::uint8_t> expected = i == 5 ? own : std::vector<std::uint8_t>{};
        expected.insert(expected.end(), shared->begin(), shared->end());
        ASSERT_EQ(received[i], expected) << "stream " << i;
    }
}

}  // namespace
}  // namespace rt
