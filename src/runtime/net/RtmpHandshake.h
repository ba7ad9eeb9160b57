#pragma once
// The simple RTMP handshake (version 3, 1536-byte random blocks echoed back) as a byte state
// machine for either end. The echo is not checked: servers that answer with the digest
// handshake send an S2 of their own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rt {

class RtmpHandshake {
  public:
    enum class Role { Client, Server };
    static constexpr std::size_t kBlockSize = 1536;
    static constexpr std::uint8_t kVersion = 3;

    /// `time` goes into the first four bytes of our block (milliseconds, any epoch).
    RtmpHandshake(Role role, std::uint32_t time);

    /// What to send before hearing anything: C0 and C1 for a client, nothing for a server.
    std::vector<std::uint8_t> start();
    /// Consumes handshake bytes, appending any answer to `out`; returns the bytes used, so the
    /// rest of `data` is chunk stream. Stops at a wrong version byte (see failed()).
    std::size_t feed(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

    bool done() const { return stage_ == Stage::Done; }
    bool failed() const { return stage_ == Stage::Failed; }

  private:
    enum class Stage { VersionAndBlock, Echo, Done, Failed };

    std::size_t wanted() const;
    void complete(std::vector<std::uint8_t>& out);

    Role role_;
    Stage stage_ = Stage::VersionAndBlock;
    std::vector<std::uint8_t> own_;
    std::vector<std::uint8_t> received_;
};

}  // namespace rt
