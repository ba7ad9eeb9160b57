// Feeds arbitrary bytes to the AMF0/AMF3 decoder and the remoting envelope decoder; whatever
// decodes must encode again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "runtime/net/Amf0Reader.h"
#include "runtime/net/Amf0Writer.h"
#include "runtime/net/RemotingEnvelope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const rt::AmfDecodeResult decoded = rt::Amf0Reader::decodeAll(bytes);
    try {
        rt::Amf0Reader::decodeAll(rt::Amf0Writer::encode(decoded.values));
    } catch (const std::length_error&) {
        // AMF3 allows property names longer than AMF0 can write.
    }
    rt::RemotingEnvelope::decodeReply(bytes);
    return 0;
}
